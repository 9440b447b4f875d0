/*
 * Feeds the review screen for the category the coordinator reviews: a tree model over that
 * category's nodes, the sidebar, the footer's selection figures and the left-items notice. refresh
 * runs on every state publication and every change of the reviewed category, while the other
 * getters read the coordinator directly. Checkbox toggles from the tree, select all and none, and
 * Clean Up go back to the coordinator, with the result announced for screen readers.
 */
#include "screens/cleanup/cleanup_review_model.h"

#include "screens/cleanup/category_presentation.h"
#include "screens/cleanup/clean_actions.h"
#include "screens/cleanup/junk_results.h"
#include "screens/cleanup/review_texts.h"
#include "ui/kit/announcer.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::cleanup {

CleanupReviewModel::CleanupReviewModel(QObject* parent)
    : CleanupReviewModel(platform::Environment::fromProcess(), parent)
{
}

CleanupReviewModel::CleanupReviewModel(platform::Environment environment, QObject* parent)
    : CoordinatorViewModelOf(parent),
      tree_(new JunkTreeModel(this)),
      icons_(new AppIconCache(std::move(environment), this)),
      prompt_(new ui::ConfirmationPrompt(this))
{
    // Toggles from the tree come back here so the coordinator changes the selection and the model
    // announces the row.
    connect(tree_, &JunkTreeModel::toggleRequested, this, &CleanupReviewModel::toggle);
}

void CleanupReviewModel::watch(CleanupCoordinator& coordinator)
{
    connect(&coordinator, &CleanupCoordinator::stateChanged, this, &CleanupReviewModel::refresh);
    // Both signals refresh, since choosing another category changes the shown nodes without a new
    // state.
    connect(&coordinator, &CleanupCoordinator::reviewCategoryChanged, this, &CleanupReviewModel::refresh);
}

void CleanupReviewModel::refresh()
{
    // The tree watches the reviewed nodes where the state holds them: it keeps no copy of
    // its own, and does not keep them from being taken over for the next selection.
    if (const auto* nodes = reviewedNodes())
        tree_->setNodes(std::weak_ptr<const std::vector<ormelin::cleanup::JunkNode>>(
            std::shared_ptr<const std::vector<ormelin::cleanup::JunkNode>>(
                coordinator()->state().share<CleanupState::Ready>(), nodes)));
    else
        tree_->clear();
    // Shown where the user cleaned: what stayed of the category it shows.
    std::vector<ormelin::cleanup::LeftItem> left;
    // Left items are kept only for the reviewed category and only while it has nodes in the ready
    // results; otherwise the notice is built from an empty list.
    if (reviewedNodes())
        for (const auto& item : coordinator()->leftSinceScan())
            if (item.category == *reviewed())
                left.push_back(item);
    left_ = leftItemsNotice(left);
    emit changed();
}

const ormelin::cleanup::ScanResult* CleanupReviewModel::results() const
{
    return coordinator() ? readyResults(coordinator()->state()) : nullptr;
}

std::optional<CleanupCategory> CleanupReviewModel::reviewed() const
{
    return coordinator() ? coordinator()->reviewCategory() : std::nullopt;
}

const std::vector<ormelin::cleanup::JunkNode>* CleanupReviewModel::reviewedNodes() const
{
    const auto* found = results();
    const auto category = reviewed();
    if (!found || !category)
        return nullptr;
    auto it = found->find(*category);
    // nullptr when there are no ready results, no reviewed category, or no entry for that category
    // in the results.
    return it == found->end() ? nullptr : &it->second;
}

QList<SidebarRow> CleanupReviewModel::sidebarRows() const
{
    return cleanup::sidebarRows(results(), reviewed());
}

ReviewDetail CleanupReviewModel::detail() const
{
    return coordinator() ? reviewDetail(coordinator()->state(), reviewed()) : ReviewDetail::placeholder;
}

QString CleanupReviewModel::errorMessage() const
{
    return coordinator() ? ui::visibleMessage(coordinator()->errorMessage()) : QString();
}

QString CleanupReviewModel::categoryTitle() const
{
    const auto category = reviewed();
    // Title and description stay empty unless the reviewed category has nodes, so they clear
    // together with the tree.
    return reviewedNodes() && category ? cleanup::categoryTitle(*category) : QString();
}

QString CleanupReviewModel::categoryDescription() const
{
    const auto category = reviewed();
    return reviewedNodes() && category ? presentation(*category).description : QString();
}

std::int64_t CleanupReviewModel::selectedBytes() const
{
    const auto* nodes = reviewedNodes();
    // Zero without reviewed nodes; the footer's text, title, colour and enabled state below all
    // derive from this figure.
    return nodes ? ormelin::cleanup::selectedBytes(*nodes) : 0;
}

QString CleanupReviewModel::selectedText() const
{
    return cleanup::selectedText(selectedBytes());
}

QString CleanupReviewModel::cleanUpTitle() const
{
    return cleanup::cleanUpTitle(selectedBytes());
}

QColor CleanupReviewModel::cleanUpColor() const
{
    return Tint{cleanUpTint(selectedBytes()), 1.0}.color();
}

bool CleanupReviewModel::cleanUpEnabled() const
{
    return cleanup::cleanUpEnabled(selectedBytes());
}

QString CleanupReviewModel::agentKey() const
{
    return reviewContextKey(reviewed(), results());
}

QVariantMap CleanupReviewModel::agentContext() const
{
    const auto context = reviewContext(reviewed(), results());
    return {{"title", context.title}, {"systemBrief", context.systemBrief}};
}

void CleanupReviewModel::selectCategory(CleanupCategory category)
{
    if (coordinator())
        coordinator()->setReviewCategory(category);
}

void CleanupReviewModel::selectAll()
{
    // Needs both a reviewed category and a coordinator; the announcement reads the selection after
    // the change.
    if (auto category = reviewed(); category && coordinator()) {
        coordinator()->setAllSelected(true, *category);
        announce(selectedText());  // what is checked now, as the footer reads
    }
}

void CleanupReviewModel::selectNone()
{
    if (auto category = reviewed(); category && coordinator()) {
        coordinator()->setAllSelected(false, *category);
        announce(selectedText());
    }
}

void CleanupReviewModel::toggle(const QUuid& id, bool selected)
{
    auto category = reviewed();
    if (!category || !coordinator())
        return;
    coordinator()->toggle(selected, id, *category);
    // The row's new state as a screen reader hears it (a folder may be partly checked).
    using Role = JunkTreeModel::Role;
    // Looks through the tree's rows for the toggled id, compared as text without braces, and
    // announces each matching row's name and check state after the toggle.
    for (int row = 0; row < tree_->rowCount(); ++row) {
        const QModelIndex index = tree_->index(row);
        if (index.data(int(Role::nodeId)).toString() != id.toString(QUuid::WithoutBraces))
            continue;
        announce(ui::checkStateText(index.data(int(Role::displayName)).toString(),
                                    Qt::CheckState(index.data(int(Role::checkState)).toInt())));
    }
}

void CleanupReviewModel::cleanUp()
{
    // Nothing without a reviewed category; cleanCategory then cleans, asks first, or does nothing
    // on an empty selection.
    if (const auto category = reviewed())
        cleanCategory(coordinator(), *category, *prompt_);
}

}  // namespace ormelin::screens::cleanup

/*
 * Feeds the Toolkit screen. A list model per section reads each tool's status from the coordinator
 * on every data() call. The view model refreshes both lists and the hero when statuses change, and
 * speaks each run that has ended. A tool that asks first opens the prompt; for one that deletes
 * for good, a coroutine measures the Trash while a generation counter drops answers to replaced
 * questions.
 */
#include "screens/overview/toolkit_view_model.h"

#include <qcoro/qcorofuture.h>

namespace ormelin::screens::overview {

// --- cards ---

ToolCardListModel::ToolCardListModel(std::vector<ToolItem> tools, QObject* parent)
    : QAbstractListModel(parent), tools_(std::move(tools))
{
}

void ToolCardListModel::show(system::ToolkitCoordinator* coordinator)
{
    coordinator_ = coordinator;
    // The rows keep their tools and only their values depend on the coordinator. Swapping it, or
    // clearing it to none, therefore only refreshes data.
    statusChanged();
}

void ToolCardListModel::statusChanged()
{
    // With no tools the range would be invalid, so nothing is emitted.
    if (!tools_.empty())
        emit dataChanged(index(0), index(int(tools_.size()) - 1));
}

int ToolCardListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(tools_.size());
}

QVariant ToolCardListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(tools_.size()))
        return {};
    const ToolItem tool = tools_[std::size_t(index.row())];
    // Without a coordinator every card reads idle, and its button stays disabled.
    const ToolStatus status = coordinator_ ? statusOf(coordinator_->status(), tool) : ToolStatus::idle();
    const auto card = toolCard(tool);
    switch (Role(role)) {
    case Role::tool:
        return QVariant::fromValue(tool);
    case Role::name:
        return system::identifier(tool);
    case Role::title:
        return card.title;
    case Role::subtitle:
        return card.subtitle;
    case Role::symbol:
        return card.symbol;
    case Role::tint:
        return card.tint;
    case Role::statusShown:
        return toolStatusLine(status).shown;
    case Role::statusSymbol:
        return toolStatusLine(status).symbol;
    case Role::statusColor:
        return toolStatusLine(status).symbolColor;
    case Role::statusText:
        return toolStatusLine(status).text;
    case Role::buttonLabel:
        return toolButton(status).label;
    case Role::buttonSpinner:
        return toolButton(status).spinner;
    case Role::buttonEnabled:
        return coordinator_ && toolButton(status).enabled;
    case Role::buttonTint:
        return toolButton(status).foreground;
    }
    return {};
}

QHash<int, QByteArray> ToolCardListModel::roleNames() const
{
    return {
        {int(Role::tool), "tool"},
        {int(Role::name), "name"},
        {int(Role::title), "title"},
        {int(Role::subtitle), "subtitle"},
        {int(Role::symbol), "symbol"},
        {int(Role::tint), "tint"},
        {int(Role::statusShown), "statusShown"},
        {int(Role::statusSymbol), "statusSymbol"},
        {int(Role::statusColor), "statusColor"},
        {int(Role::statusText), "statusText"},
        {int(Role::buttonLabel), "buttonLabel"},
        {int(Role::buttonSpinner), "buttonSpinner"},
        {int(Role::buttonEnabled), "buttonEnabled"},
        {int(Role::buttonTint), "buttonTint"},
    };
}

// --- screen ---

ToolkitViewModel::ToolkitViewModel(QObject* parent)
    : CoordinatorViewModelOf(parent),
      quickFixes_(new ToolCardListModel(toolkitSections()[0].tools, this)),
      advanced_(new ToolCardListModel(toolkitSections()[1].tools, this)),
      prompt_(new ui::ConfirmationPrompt(this))
{
}

void ToolkitViewModel::watch(system::ToolkitCoordinator& coordinator)
{
    // One status change refreshes every card of both lists and the hero, then speaks any runs that
    // ended since the last change.
    connect(&coordinator, &system::ToolkitCoordinator::statusChanged, this, [this] {
        quickFixes_->statusChanged();
        advanced_->statusChanged();
        emit heroChanged();
        sayEndedRuns();
    });
}

void ToolkitViewModel::coordinatorReplaced()
{
    quickFixes_->show(coordinator());
    advanced_->show(coordinator());
    // running_ starts from the new coordinator's running tools. A run already under way is then
    // still announced when it ends, and no run of the old coordinator is.
    running_.clear();
    if (coordinator())
        for (const auto& [tool, status] : coordinator()->status())
            if (status.kind == ToolStatus::Kind::running)
                running_.insert(tool);
    emit heroChanged();
}

void ToolkitViewModel::sayEndedRuns()
{
    if (!coordinator())
        return;
    // A tool that was running last time and is not now gets spoken. Example: with running_ =
    // {freeRAM} and freeRAM now a success, its title and status line are announced. With nothing
    // else running, running_ then becomes empty.
    std::set<ToolItem> running;
    for (const auto& [tool, status] : coordinator()->status()) {
        if (status.kind == ToolStatus::Kind::running)
            running.insert(tool);
        else if (running_.contains(tool))
            // The tool with the line its card now shows: what it did, or why it failed.
            announce(ui::spokenSentences({system::title(tool), toolStatusLine(status).text}));
    }
    running_ = std::move(running);
}

QList<ToolkitSection> ToolkitViewModel::sections() const
{
    const auto& sections = toolkitSections();
    return QList<ToolkitSection>(sections.begin(), sections.end());
}

ToolkitHeroButton ToolkitViewModel::hero() const
{
    const ToolStatus status = coordinator() ? statusOf(coordinator()->status(), ToolItem::freeRAM) : ToolStatus::idle();
    return toolkitHeroButton(status);
}

void ToolkitViewModel::run(ToolItem tool)
{
    if (!coordinator() || statusOf(coordinator()->status(), tool).kind == ToolStatus::Kind::running)
        return;
    // Tools that ask first never run here; the prompt's callback runs them once the user agrees.
    if (system::describe(tool).asksFirst) {
        askFirst(tool);
        return;
    }
    coordinator()->run(tool);
}

void ToolkitViewModel::askFirst(ToolItem tool)
{
    // Bumping question_ makes every earlier measurement stale before this one starts.
    const auto question = ++question_;
    // Not null: run calls this only for tools that ask first, and the header's static_assert gives
    // each of those a question.
    const auto ask = toolLooks[std::size_t(tool)].question;
    // What a tool deletes for good is measured first (the Trash), so the question can say
    // how much goes; until then it cannot be agreed to.
    const bool measuring = system::describe(tool).deletesForGood;
    // Captured as a QPointer, so agreeing after the coordinator is gone runs nothing.
    QPointer<system::ToolkitCoordinator> coordinator = this->coordinator();
    // The first question passes -1 for the unknown size, and cannot be agreed to while measuring.
    prompt_->ask(tool, ask(-1, measuring), [coordinator, tool] {
        if (coordinator)
            coordinator->run(tool);
    });
    if (measuring)
        measureTrash(tool, question);
}

// Reached only through askFirst after run has checked the coordinator, so coordinator() is
// non-null at the first call.
QCoro::Task<> ToolkitViewModel::measureTrash(ToolItem tool, std::uint64_t generation)
{
    // The view model may be destroyed while the measurement is awaited; the QPointer reveals that
    // afterwards.
    QPointer<ToolkitViewModel> self(this);
    auto future = coordinator()->measureTrashSize();
    const auto amount = co_await future;
    // The answer of an earlier question, or one the user has already closed, is dropped.
    if (!self || generation != question_ || !prompt_->pending() || !coordinator())
        co_return;
    // Every Trash is empty: there is nothing to ask about. The question goes, and the tool
    // says so without running.
    if (amount.known() && amount.items == 0) {
        // Only a known count of zero items lands here. An unknown amount still asks, just without
        // a size.
        prompt_->cancel();
        coordinator()->reportNothingToDo(tool);
        co_return;
    }
    // measuring is now false, so the question can be agreed to. An unknown amount keeps -1, and
    // its message leaves the size out.
    prompt_->update(toolLooks[std::size_t(tool)].question(amount.known() ? amount.bytes : -1, false));
}

}  // namespace ormelin::screens::overview

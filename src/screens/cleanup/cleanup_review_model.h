#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "cleanup/engine/cleanup_coordinator.h"
#include "screens/cleanup/app_icon_cache.h"
#include "screens/cleanup/junk_tree_model.h"
#include "screens/cleanup/left_items_notice.h"
#include "screens/cleanup/review_texts.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/coordinator_view_model.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::CleanupCoordinator;

// Everything the Deep Clean review screen shows and does: the sidebar of found categories,
// which detail it shows (the category, the placeholder, or a failed clean's error), the
// reviewed category's header, what its cleans left with the reasons, its tree and footer,
// the advisor's context, and the operations of its buttons. The tree follows the state holder; its rows' checkbox taps become
// selection changes of the reviewed category.
class CleanupReviewModel : public ORMELIN_COORDINATOR_VIEW_MODEL(CleanupCoordinator) {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::cleanup::ReviewTexts texts READ texts CONSTANT)
    // Every found category, largest first.
    Q_PROPERTY(QList<ormelin::screens::cleanup::SidebarRow> sidebarRows READ sidebarRows NOTIFY changed)
    // The detail: exactly one of the three holds.
    Q_PROPERTY(bool showsContent READ showsContent NOTIFY changed)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY changed)
    Q_PROPERTY(bool showsError READ showsError NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString categoryTitle READ categoryTitle NOTIFY changed)
    // "All" and "None" as a screen reader calls them: of which category ("All of System Junk").
    Q_PROPERTY(QString selectAllName READ selectAllName NOTIFY changed)
    Q_PROPERTY(QString selectNoneName READ selectNoneName NOTIFY changed)
    Q_PROPERTY(QString categoryDescription READ categoryDescription NOTIFY changed)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY changed)
    Q_PROPERTY(QString cleanUpTitle READ cleanUpTitle NOTIFY changed)
    Q_PROPERTY(QColor cleanUpColor READ cleanUpColor NOTIFY changed)
    Q_PROPERTY(bool cleanUpEnabled READ cleanUpEnabled NOTIFY changed)
    // What the cleans of the reviewed category since the scan could not take: a title ("1
    // item could not be moved", empty when nothing stayed) and each item with its reason.
    Q_PROPERTY(QString leftTitle READ leftTitle NOTIFY changed)
    Q_PROPERTY(QList<ormelin::ui::BannerDetail> leftDetails READ leftDetails NOTIFY changed)
    Q_PROPERTY(ormelin::screens::cleanup::JunkTreeModel* tree READ tree CONSTANT)
    Q_PROPERTY(ormelin::screens::cleanup::AppIconCache* icons READ icons CONSTANT)
    // Changes whenever the advisor's context must be built again.
    Q_PROPERTY(QString agentKey READ agentKey NOTIFY changed)
    Q_PROPERTY(ormelin::ui::ConfirmationPrompt* prompt READ prompt CONSTANT)

public:
    // Icons are looked up in the application folders of the process environment.
    explicit CleanupReviewModel(QObject* parent = nullptr);
    explicit CleanupReviewModel(platform::Environment environment, QObject* parent = nullptr);

    ReviewTexts texts() const { return reviewTexts(); }
    QList<SidebarRow> sidebarRows() const;
    ReviewDetail detail() const;
    bool showsContent() const { return detail() == ReviewDetail::content; }
    bool showsPlaceholder() const { return detail() == ReviewDetail::placeholder; }
    bool showsError() const { return detail() == ReviewDetail::error; }
    QString errorMessage() const;
    QString categoryTitle() const;
    QString selectAllName() const { return texts().selectAll + QStringLiteral(" of ") + categoryTitle(); }
    QString selectNoneName() const { return texts().selectNone + QStringLiteral(" of ") + categoryTitle(); }
    QString categoryDescription() const;
    std::int64_t selectedBytes() const;
    QString selectedText() const;
    QString cleanUpTitle() const;
    QColor cleanUpColor() const;
    bool cleanUpEnabled() const;
    QString leftTitle() const { return left_.title; }
    QList<ui::BannerDetail> leftDetails() const { return left_.details; }
    JunkTreeModel* tree() const { return tree_; }
    AppIconCache* icons() const { return icons_; }
    QString agentKey() const;
    Q_INVOKABLE QVariantMap agentContext() const;
    ui::ConfirmationPrompt* prompt() const { return prompt_; }

    // A sidebar row: review that category.
    Q_INVOKABLE void selectCategory(ormelin::cleanup::CleanupCategory category);
    // "All" and "None".
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void selectNone();
    // "Clean Up": cleans the reviewed category's selection; asks first when the clean
    // empties Trash folders.
    Q_INVOKABLE void cleanUp();

signals:
    void changed();

private:
    void watch(CleanupCoordinator& coordinator) override;
    void coordinatorReplaced() override { refresh(); }
    void refresh();
    void toggle(const QUuid& id, bool selected);
    const ormelin::cleanup::ScanResult* results() const;
    std::optional<CleanupCategory> reviewed() const;
    // The reviewed category's nodes while the detail shows them, else null.
    const std::vector<ormelin::cleanup::JunkNode>* reviewedNodes() const;

    JunkTreeModel* tree_;
    AppIconCache* icons_;
    LeftItemsNotice left_;
    ui::ConfirmationPrompt* prompt_;
};

}  // namespace ormelin::screens::cleanup

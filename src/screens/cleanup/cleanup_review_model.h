#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "cleanup/engine/cleanup_coordinator.h"
#include "screens/cleanup/app_icon_cache.h"
#include "screens/cleanup/clean_prompt.h"
#include "screens/cleanup/junk_tree_model.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::CleanupCoordinator;

// Everything the Deep Clean review screen shows and does: the sidebar of found categories,
// which detail it shows (the category, the placeholder, or a failed clean's error), the
// reviewed category's header, tree and footer, the advisor's context, and the operations
// of its buttons. The tree follows the state holder; its rows' checkbox taps become
// selection changes of the reviewed category.
class CleanupReviewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ormelin::cleanup::CleanupCoordinator* coordinator READ coordinator WRITE setCoordinator NOTIFY
                   coordinatorChanged)
    // { title, sizeText, highlighted } per found category, largest first.
    Q_PROPERTY(QVariantList sidebarRows READ sidebarRows NOTIFY changed)
    // "content", "placeholder" or "error".
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString placeholderText READ placeholderText CONSTANT)
    Q_PROPERTY(QString errorTitle READ errorTitle CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString errorHint READ errorHint CONSTANT)
    Q_PROPERTY(QString categoryTitle READ categoryTitle NOTIFY changed)
    Q_PROPERTY(QString categoryDescription READ categoryDescription NOTIFY changed)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY changed)
    Q_PROPERTY(QString cleanUpTitle READ cleanUpTitle NOTIFY changed)
    Q_PROPERTY(QColor cleanUpColor READ cleanUpColor NOTIFY changed)
    Q_PROPERTY(bool cleanUpEnabled READ cleanUpEnabled NOTIFY changed)
    Q_PROPERTY(ormelin::screens::cleanup::JunkTreeModel* tree READ tree CONSTANT)
    Q_PROPERTY(ormelin::screens::cleanup::AppIconCache* icons READ icons CONSTANT)
    // Changes whenever the advisor's context must be built again.
    Q_PROPERTY(QString agentKey READ agentKey NOTIFY changed)
    Q_PROPERTY(ormelin::screens::cleanup::CleanPrompt* prompt READ prompt CONSTANT)

public:
    // Icons are looked up in the application folders of the process environment.
    explicit CleanupReviewModel(QObject* parent = nullptr);
    explicit CleanupReviewModel(platform::Environment environment, QObject* parent = nullptr);

    CleanupCoordinator* coordinator() const { return coordinator_; }
    void setCoordinator(CleanupCoordinator* coordinator);

    QVariantList sidebarRows() const;
    QString detail() const;
    QString placeholderText() const;
    QString errorTitle() const;
    QString errorMessage() const;
    QString errorHint() const;
    QString categoryTitle() const;
    QString categoryDescription() const;
    std::int64_t selectedBytes() const;
    QString selectedText() const;
    QString cleanUpTitle() const;
    QColor cleanUpColor() const;
    bool cleanUpEnabled() const;
    JunkTreeModel* tree() const { return tree_; }
    AppIconCache* icons() const { return icons_; }
    QString agentKey() const;
    Q_INVOKABLE QVariantMap agentContext() const;
    CleanPrompt* prompt() const { return prompt_; }

    // A sidebar row: review that category.
    Q_INVOKABLE void selectCategory(const QString& categoryTitle);
    // "All" and "None".
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void selectNone();
    // "Clean Up": cleans the reviewed category's selection; asks first when the clean
    // empties Trash folders.
    Q_INVOKABLE void cleanUp();

signals:
    void coordinatorChanged();
    void changed();

private:
    void refresh();
    void toggle(const QUuid& id, bool selected);
    const ormelin::cleanup::ScanResult* results() const;
    std::optional<CleanupCategory> reviewed() const;
    // The reviewed category's nodes while the detail shows them, else null.
    const std::vector<ormelin::cleanup::JunkNode>* reviewedNodes() const;

    QPointer<CleanupCoordinator> coordinator_;
    JunkTreeModel* tree_;
    AppIconCache* icons_;
    CleanPrompt* prompt_;
};

}  // namespace ormelin::screens::cleanup

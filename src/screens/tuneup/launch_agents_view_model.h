#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <qcoro/qcorotask.h>

#include <filesystem>
#include <functional>

#include "screens/tuneup/performance_coordinator_view_model.h"
#include "screens/tuneup/row_list_model.h"
#include "screens/tuneup/section_presentation.h"
#include "screens/tuneup/tune_up_texts.h"
#include "system/launch_agent_item.h"

namespace ormelin::screens::tuneup {

// Names and paths are as the user must read them (ui::visibleText).
enum class LaunchAgentRole {
    label = Qt::UserRole + 1,
    programPath,  // "" without one
    hasProgramPath,
    plistPath,
    isSuspicious,
    isDisabled,
    scopeBadge,
    scopeColor,
    buttonTitle,
    buttonTint,
    buttonEnabled,
    tooltip,
    effectNote,
    hasEffectNote,
    stateBadge,
    hasStateBadge,
    hasSwitch,
    toggleName,  // the button's accessible name: "Disable “<label>”"
    suspiciousMark,  // "suspicious", or ""
    suspiciousTip,   // the orange dot's tooltip, or ""
    // What a screen reader hears after the label: "suspicious, user, disabled. <program>.
    // <when a switch takes effect>. <unit file>", the empty parts left out.
    description,
};

// One row of the launch-agents list: the item and how it looks, decided when the list
// arrives (whether its folder can be written is asked then).
struct LaunchAgentRow {
    system::LaunchAgentItem item;
    LaunchAgentLook look;
    friend bool operator==(const LaunchAgentRow&, const LaunchAgentRow&) = default;
};

// The launch agents and daemons of the snapshot, in its order, with the count of suspicious
// ones and a toggle per row; a toggle that fails leaves its message on screen.
class LaunchAgentsViewModel : public ormelin::screens::tuneup::PerformanceCoordinatorViewModel {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::tuneup::LaunchAgentsTexts texts READ texts CONSTANT)
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
    Q_PROPERTY(int suspiciousCount READ suspiciousCount NOTIFY rowsChanged)
    Q_PROPERTY(bool showsSuspiciousBadge READ showsSuspiciousBadge NOTIFY rowsChanged)
    Q_PROPERTY(QString suspiciousBadge READ suspiciousBadge NOTIFY rowsChanged)
    Q_PROPERTY(bool showsToggleError READ showsToggleError NOTIFY toggleErrorChanged)
    Q_PROPERTY(QString toggleError READ toggleError NOTIFY toggleErrorChanged)

public:
    using Model = RowListModel<LaunchAgentRow, LaunchAgentRole>;
    // Whether this user may rename files in the folder of a property list (units are
    // switched with systemctl instead).
    using FolderCheck = std::function<bool(const std::filesystem::path& plist)>;

    explicit LaunchAgentsViewModel(QObject* parent = nullptr);

    LaunchAgentsTexts texts() const { return launchAgentsTexts(); }
    QAbstractItemModel* rows() const { return model_; }
    const Model& model() const { return *model_; }
    int suspiciousCount() const;
    bool showsSuspiciousBadge() const { return suspiciousCount() > 0; }
    QString suspiciousBadge() const { return suspiciousBadgeText(suspiciousCount()); }
    bool showsToggleError() const { return !toggleError_.isEmpty(); }
    QString toggleError() const { return toggleError_; }

    // The row's button.
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void dismissToggleError();

    // Replaces the folder check (LaunchAgentToggler::canRenameIn); for tests.
    void setFolderCheck(FolderCheck check);

signals:
    void rowsChanged();
    void toggleErrorChanged();

protected:
    void follow(Change change) override;

private:
    void rebuild();
    void setToggleError(QString message);
    QCoro::Task<> runToggle(system::LaunchAgentItem item);

    Model* model_;
    std::vector<system::LaunchAgentItem> items_;  // the snapshot's list, as last shown
    FolderCheck canRename_;
    QString toggleError_;
    bool toggling_ = false;
};

}  // namespace ormelin::screens::tuneup

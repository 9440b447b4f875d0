#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include "screens/overview/overview_prompt.h"
#include "screens/overview/toolkit_presentation.h"
#include "system/toolkit_coordinator.h"

namespace ormelin::screens::overview {

// The cards of one Toolkit section, in grid order, with each tool's status as the
// coordinator holds it.
class ToolCardListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Role {
        tool = Qt::UserRole + 1,  // the raw value ("freeRAM", …)
        title,
        subtitle,
        symbol,
        tint,
        statusShown,
        statusSymbol,
        statusColor,
        statusText,
        buttonLabel,
        buttonSpinner,
        buttonEnabled,
        buttonBackground,
        buttonBackgroundOpacity,
        buttonForeground,
    };

    ToolCardListModel(std::vector<ToolItem> tools, QObject* parent = nullptr);

    void setCoordinator(system::ToolkitCoordinator* coordinator);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void statusChanged();

    std::vector<ToolItem> tools_;
    QPointer<system::ToolkitCoordinator> coordinator_;
};

// The Toolkit screen: the two sections with their cards, the hero bound to Free RAM, and the
// question "Empty All Trashes" asks before it deletes the Trash for good.
class ToolkitViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ormelin::system::ToolkitCoordinator* coordinator READ coordinator WRITE setCoordinator NOTIFY
                   coordinatorChanged)
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(ToolCardListModel* quickFixes READ quickFixes CONSTANT)
    Q_PROPERTY(ToolCardListModel* advanced READ advanced CONSTANT)
    Q_PROPERTY(QString heroLabel READ heroLabel NOTIFY heroChanged)
    Q_PROPERTY(bool heroSpinner READ heroSpinner NOTIFY heroChanged)
    Q_PROPERTY(bool heroEnabled READ heroEnabled NOTIFY heroChanged)
    Q_PROPERTY(OverviewPrompt* prompt READ prompt CONSTANT)

public:
    explicit ToolkitViewModel(QObject* parent = nullptr);

    system::ToolkitCoordinator* coordinator() const { return coordinator_; }
    void setCoordinator(system::ToolkitCoordinator* coordinator);

    // A card's button or the hero's: starts the tool, after asking for "Empty All Trashes".
    Q_INVOKABLE void run(const QString& tool);

    // title, symbol and caption of the two sections.
    QVariantList sections() const;
    ToolCardListModel* quickFixes() const { return quickFixes_; }
    ToolCardListModel* advanced() const { return advanced_; }
    ToolkitHeroButton hero() const;
    QString heroLabel() const { return hero().label; }
    bool heroSpinner() const { return hero().spinner; }
    bool heroEnabled() const { return coordinator_ && hero().enabled; }
    OverviewPrompt* prompt() const { return prompt_; }

signals:
    void coordinatorChanged();
    void heroChanged();

private:
    void askBeforeEmptyingTrash();
    QCoro::Task<> measureTrash(std::uint64_t generation);
    static OverviewPrompt::Content trashPromptContent(std::int64_t bytes, bool measuring);

    QPointer<system::ToolkitCoordinator> coordinator_;
    ToolCardListModel* quickFixes_;
    ToolCardListModel* advanced_;
    OverviewPrompt* prompt_;
    std::uint64_t trashQuestion_ = 0;
};

}  // namespace ormelin::screens::overview

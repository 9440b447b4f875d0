#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "screens/overview/screen_texts.h"
#include "screens/overview/toolkit_presentation.h"
#include "system/toolkit_coordinator.h"
#include "ui/kit/announcer.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/coordinator_view_model.h"

namespace ormelin::screens::overview {

// The cards of one Toolkit section, in grid order, with each tool's status as the
// coordinator holds it. Its view model tells it when a status changes.
class ToolCardListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Role {
        tool = Qt::UserRole + 1,  // the ToolItem, handed back to the view model
        name,                     // its raw value ("freeRAM", …), for object names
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
        buttonTint,  // the palette name the button is washed and labelled in
    };

    ToolCardListModel(std::vector<ToolItem> tools, QObject* parent = nullptr);

    // Shows the statuses of `coordinator` (every tool idle and unpressable without one).
    void show(system::ToolkitCoordinator* coordinator);
    void statusChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<ToolItem> tools_;
    QPointer<system::ToolkitCoordinator> coordinator_;
};

// The Toolkit screen: the two sections with their cards, the hero bound to Free RAM, and the
// question a tool that asks first puts before it runs ("Empty All Trashes", before it deletes
// the Trash for good).
class ToolkitViewModel : public ORMELIN_COORDINATOR_VIEW_MODEL(system::ToolkitCoordinator) {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::overview::ToolkitTexts texts READ texts CONSTANT)
    Q_PROPERTY(QList<ormelin::screens::overview::ToolkitSection> sections READ sections CONSTANT)
    Q_PROPERTY(ormelin::screens::overview::ToolCardListModel* quickFixes READ quickFixes CONSTANT)
    Q_PROPERTY(ormelin::screens::overview::ToolCardListModel* advanced READ advanced CONSTANT)
    // The label a card's button keeps room for.
    Q_PROPERTY(QString widestButtonLabel READ widestButtonLabel CONSTANT)
    Q_PROPERTY(QString heroLabel READ heroLabel NOTIFY heroChanged)
    Q_PROPERTY(bool heroSpinner READ heroSpinner NOTIFY heroChanged)
    Q_PROPERTY(bool heroEnabled READ heroEnabled NOTIFY heroChanged)
    Q_PROPERTY(ormelin::ui::ConfirmationPrompt* prompt READ prompt CONSTANT)

public:
    explicit ToolkitViewModel(QObject* parent = nullptr);

    // A card's button or the hero's: starts the tool, after its question for a tool that asks
    // first.
    Q_INVOKABLE void run(ormelin::system::ToolItem tool);
    // The hero's "Run Now": Free RAM.
    Q_INVOKABLE void pressHero() { run(ToolItem::freeRAM); }

    ToolkitTexts texts() const { return toolkitTexts(); }
    QList<ToolkitSection> sections() const;
    ToolCardListModel* quickFixes() const { return quickFixes_; }
    ToolCardListModel* advanced() const { return advanced_; }
    QString widestButtonLabel() const { return widestToolButtonLabel(); }
    ToolkitHeroButton hero() const;
    QString heroLabel() const { return hero().label; }
    bool heroSpinner() const { return hero().spinner; }
    bool heroEnabled() const { return coordinator() && hero().enabled; }
    ui::ConfirmationPrompt* prompt() const { return prompt_; }

signals:
    void heroChanged();

private:
    void watch(system::ToolkitCoordinator& coordinator) override;
    void coordinatorReplaced() override;
    void askFirst(ToolItem tool);
    QCoro::Task<> measureTrash(ToolItem tool, std::uint64_t generation);
    // Says each run that has ended, once.
    void sayEndedRuns();

    ToolCardListModel* quickFixes_;
    ToolCardListModel* advanced_;
    ui::ConfirmationPrompt* prompt_;
    std::uint64_t question_ = 0;
    std::set<ToolItem> running_;  // the tools running at the last look
};

}  // namespace ormelin::screens::overview

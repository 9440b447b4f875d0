#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "cleanup/engine/cleanup_coordinator.h"
#include "screens/cleanup/category_cards.h"
#include "screens/cleanup/hero_content.h"
#include "screens/cleanup/left_items_notice.h"
#include "screens/cleanup/overview_texts.h"
#include "ui/kit/announcer.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/coordinator_view_model.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::CleanupCoordinator;

// Everything the Deep Clean overview shows and does, read from the state holder each time
// it publishes: the hero card, the statistics strip, the found categories in their two
// groups, the scan preview, the advisor's context, and the operations behind the buttons
// (with the confirmations "Clean All" and emptying the Trash ask for). A publication that
// only moves a running scan on changes the scan's figures alone (progressChanged); every
// other one changes everything (changed and progressChanged), and the strip and the cards
// are built once for it.
class CleanupOverviewModel : public ORMELIN_COORDINATOR_VIEW_MODEL(CleanupCoordinator) {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::cleanup::CleanupOverviewModel::Phase phase READ phase NOTIFY changed)
    // The phase's name, for object names ("heroCard:ready") only.
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY changed)
    Q_PROPERTY(ormelin::screens::cleanup::OverviewTexts texts READ texts CONSTANT)
    // Hero card.
    Q_PROPERTY(QString heroSymbol READ heroSymbol NOTIFY changed)
    Q_PROPERTY(QString heroTitle READ heroTitle NOTIFY changed)
    Q_PROPERTY(QColor gradientStart READ gradientStart NOTIFY changed)
    Q_PROPERTY(QColor gradientEnd READ gradientEnd NOTIFY changed)
    Q_PROPERTY(bool hasSubtitle READ hasSubtitle NOTIFY progressChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY progressChanged)
    Q_PROPERTY(bool figureCounts READ figureCounts NOTIFY changed)
    Q_PROPERTY(QString figureText READ figureText NOTIFY changed)
    Q_PROPERTY(QString figureLeading READ figureLeading NOTIFY changed)
    Q_PROPERTY(QString figureTrailing READ figureTrailing NOTIFY changed)
    // Bytes or a count as a number QML can hold (exact below 2^53).
    Q_PROPERTY(double figureValue READ figureValue NOTIFY changed)
    Q_PROPERTY(bool showsPrimary READ showsPrimary NOTIFY changed)
    Q_PROPERTY(QString primaryButton READ primaryButton NOTIFY changed)
    Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY changed)
    // While a scan or a clean runs, the primary button stays, busy, labelled so.
    Q_PROPERTY(bool primaryBusy READ primaryBusy NOTIFY changed)
    Q_PROPERTY(QString busyButton READ busyButton NOTIFY changed)
    Q_PROPERTY(bool showsReview READ showsReview NOTIFY changed)
    Q_PROPERTY(bool scanning READ scanning NOTIFY changed)
    Q_PROPERTY(bool cleaned READ cleaned NOTIFY changed)
    // A clean took something: the hero plays its sparkle burst (not for a clean that took nothing).
    Q_PROPERTY(bool sparkles READ sparkles NOTIFY changed)
    Q_PROPERTY(double scanFraction READ scanFraction NOTIFY progressChanged)
    Q_PROPERTY(QString scanPercent READ scanPercent NOTIFY progressChanged)
    // Below the card.
    Q_PROPERTY(bool showsFound READ showsFound NOTIFY changed)
    Q_PROPERTY(bool showsPreview READ showsPreview NOTIFY changed)
    Q_PROPERTY(QList<ormelin::ui::StatItem> statItems READ statItems NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::cleanup::CategoryCard> safeCards READ safeCards NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::cleanup::CategoryCard> reviewFirstCards READ reviewFirstCards NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::cleanup::CategoryCard> previewChips READ previewChips CONSTANT)
    // What the cleans since the scan could not take: a title ("3 items could not be moved",
    // empty when nothing stayed) and each item with its reason.
    Q_PROPERTY(QString leftTitle READ leftTitle NOTIFY changed)
    Q_PROPERTY(QList<ormelin::ui::BannerDetail> leftDetails READ leftDetails NOTIFY changed)
    // Advisor.
    Q_PROPERTY(double totalFound READ totalFound NOTIFY changed)
    Q_PROPERTY(QString headerAskTitle READ headerAskTitle CONSTANT)
    Q_PROPERTY(QString headerAskBrief READ headerAskBrief CONSTANT)
    Q_PROPERTY(QString headerAskPrompt READ headerAskPrompt CONSTANT)
    // The confirmation waiting for an answer, if any.
    Q_PROPERTY(ormelin::ui::ConfirmationPrompt* prompt READ prompt CONSTANT)

public:
    // The state holder's phase, as the screen tells its states apart.
    enum class Phase { Idle, Scanning, Ready, Cleaning, Cleaned, Error };
    Q_ENUM(Phase)

    explicit CleanupOverviewModel(QObject* parent = nullptr);

    Phase phase() const;
    QString phaseName() const;
    OverviewTexts texts() const { return overviewTexts(); }
    const HeroContent& hero() const { return hero_; }
    QString heroSymbol() const { return hero_.symbol; }
    QString heroTitle() const { return hero_.title; }
    QColor gradientStart() const { return hero_.gradientStart.color(); }
    QColor gradientEnd() const { return hero_.gradientEnd.color(); }
    bool hasSubtitle() const { return hero_.subtitle.has_value(); }
    QString subtitle() const { return hero_.subtitle.value_or(QString()); }
    bool figureCounts() const { return hero_.figure == HeroContent::Figure::countUp; }
    QString figureText() const { return hero_.figureText; }
    QString figureLeading() const { return hero_.figureLeading; }
    QString figureTrailing() const { return hero_.figureTrailing; }
    double figureValue() const { return static_cast<double>(hero_.figureValue); }
    bool showsPrimary() const { return hero_.primaryAction != HeroContent::PrimaryAction::none; }
    QString primaryButton() const { return hero_.primaryButton.value_or(QString()); }
    bool primaryBusy() const { return !hero_.busyButton.isEmpty(); }
    QString busyButton() const { return hero_.busyButton; }
    // "Clean All" is dimmed when it would clean nothing (only categories it leaves out, or
    // nothing selected).
    bool primaryEnabled() const;
    bool showsReview() const { return hero_.showsReview; }
    bool scanning() const { return hero_.scanning; }
    bool cleaned() const;
    bool sparkles() const { return hero_.sparkles; }
    double scanFraction() const;
    QString scanPercent() const;

    bool showsFound() const;
    bool showsPreview() const;
    QList<StatItem> statItems() const { return statItems_; }
    QList<CategoryCard> safeCards() const { return safeCards_; }
    QList<CategoryCard> reviewFirstCards() const { return reviewFirstCards_; }
    QList<CategoryCard> previewChips() const { return cleanup::previewChips(); }
    QString leftTitle() const { return left_.title; }
    QList<ui::BannerDetail> leftDetails() const { return left_.details; }

    double totalFound() const;
    QString headerAskTitle() const;
    QString headerAskBrief() const;
    QString headerAskPrompt() const;
    // { title, systemBrief } of the overview as it stands.
    Q_INVOKABLE QVariantMap agentContext() const;

    ui::ConfirmationPrompt* prompt() const { return prompt_; }

    // The hero's primary button: "Scan" and "Scan again" start a scan, "Clean All" asks for
    // confirmation first.
    Q_INVOKABLE void pressPrimary();
    // "Review": the largest found category.
    Q_INVOKABLE void openFirstReview();
    // A category card's button: Xcode Junk opens its review; Trash Bins asks before it
    // empties the Trash; any other category is cleaned.
    Q_INVOKABLE void pressCard(ormelin::cleanup::CleanupCategory category);

signals:
    void changed();
    void progressChanged();

private:
    void watch(CleanupCoordinator& coordinator) override;
    void coordinatorReplaced() override
    {
        showsScan_ = false;
        refresh();
        work_.reset(working());
    }
    // A scan or a clean runs.
    bool working() const;
    void refresh();
    const ormelin::cleanup::ScanResult* results() const;

    HeroContent hero_;
    bool showsScan_ = false;  // the last publication was a running scan's
    QList<StatItem> statItems_;
    QList<CategoryCard> safeCards_;
    QList<CategoryCard> reviewFirstCards_;
    LeftItemsNotice left_;
    ui::ConfirmationPrompt* prompt_;
    ui::WorkFollower work_;
};

}  // namespace ormelin::screens::cleanup

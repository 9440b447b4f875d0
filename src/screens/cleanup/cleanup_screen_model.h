#pragma once

#include <QObject>

#include "cleanup/engine/cleanup_coordinator.h"
#include "screens/cleanup/cleanup_overview_model.h"
#include "screens/cleanup/cleanup_review_model.h"
#include "ui/kit/coordinator_view_model.h"

namespace ormelin::screens::cleanup {

// The Deep Clean module as a whole: which of its two screens shows (the review while the
// state holder names a category to review, else the overview), the way back from the
// review, and the view models of both screens, which follow the same state holder.
class CleanupScreenModel : public ORMELIN_COORDINATOR_VIEW_MODEL(CleanupCoordinator) {
    Q_OBJECT
    Q_PROPERTY(bool reviewing READ reviewing NOTIFY reviewingChanged)
    Q_PROPERTY(ormelin::screens::cleanup::CleanupOverviewModel* overview READ overview CONSTANT)
    Q_PROPERTY(ormelin::screens::cleanup::CleanupReviewModel* review READ review CONSTANT)

public:
    // Application icons are looked up in the application folders of the process environment.
    explicit CleanupScreenModel(QObject* parent = nullptr);
    explicit CleanupScreenModel(platform::Environment environment, QObject* parent = nullptr);

    bool reviewing() const { return coordinator() && coordinator()->reviewCategory().has_value(); }
    CleanupOverviewModel* overview() const { return overview_; }
    CleanupReviewModel* review() const { return review_; }

    // "Start Over": back to the overview, with the same results and selection.
    Q_INVOKABLE void startOver();

signals:
    void reviewingChanged();

private:
    void watch(CleanupCoordinator& coordinator) override;
    void coordinatorReplaced() override;

    CleanupOverviewModel* overview_;
    CleanupReviewModel* review_;
};

}  // namespace ormelin::screens::cleanup

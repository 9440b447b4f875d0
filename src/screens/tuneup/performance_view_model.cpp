#include "screens/tuneup/performance_view_model.h"

#include "screens/tuneup/tune_up_presentation.h"

#include <QTimer>

namespace ormelin::screens::tuneup {

PerformanceViewModel::PerformanceViewModel(QObject* parent) : PerformanceCoordinatorViewModel(parent) {}

PerformanceViewModel::~PerformanceViewModel()
{
    hidden();
}

QString PerformanceViewModel::pageName() const
{
    return pageForSection(coordinator() ? coordinator()->selectedSection() : std::nullopt);
}

QUrl PerformanceViewModel::page() const
{
    return QUrl(QStringLiteral("qrc:/Ormelin/") + pageName() + QStringLiteral(".qml"));
}

bool PerformanceViewModel::showsBackButton() const
{
    return coordinator() && coordinator()->selectedSection().has_value();
}

void PerformanceViewModel::goBack()
{
    if (coordinator())
        coordinator()->setSelectedSection(std::nullopt);
}

void PerformanceViewModel::openSection(int section)
{
    if (coordinator())
        coordinator()->setSelectedSectionIndex(section);
}

void PerformanceViewModel::shown()
{
    auto* performance = coordinator();
    if (!performance)
        return;
    shown_ = true;
    if (performance->memoryTimer())
        return;
    // The timer lives with the coordinator and reaches it only through a weak reference.
    auto* timer = new QTimer(performance);
    timer->setInterval(interval_);
    timer->setSingleShot(false);
    QPointer<system::PerformanceCoordinator> weak(performance);
    connect(timer, &QTimer::timeout, performance, [weak] { system::PerformanceCoordinator::liveRefreshTick(weak); });
    timer->start();
    performance->setMemoryTimer(timer);
}

void PerformanceViewModel::hidden()
{
    if (!shown_)
        return;
    shown_ = false;
    auto* performance = coordinator();
    if (!performance)
        return;
    if (auto timer = performance->memoryTimer()) {
        timer->stop();
        timer->deleteLater();
    }
    performance->setMemoryTimer(nullptr);
}

void PerformanceViewModel::follow(Change change)
{
    if (change == Change::section || change == Change::coordinatorSet)
        emit pageChanged();
}

}  // namespace ormelin::screens::tuneup

#include "app/folder_access_probe.h"

#include "platform/event_loop_turn.h"
#include "ui/kit/display_path.h"

#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

namespace ormelin::app {

FolderAccessProbe::FolderAccessProbe(platform::Environment environment, Probe probe, QObject* parent)
    : QObject(parent), environment_(std::move(environment)), probe_(std::move(probe))
{
}

void FolderAccessProbe::probe()
{
    if (running_) {
        requestedAgain_ = true;
        return;
    }
    setRunning(true);
    run();
}

QCoro::Task<> FolderAccessProbe::run()
{
    QPointer<FolderAccessProbe> self(this);
    do {
        requestedAgain_ = false;
        // The notice is written on the worker too: naming an owner may ask a directory
        // service. The future is made outside the co_await expression: g++ 12 destroys
        // temporaries of that expression twice.
        auto future = QtConcurrent::run(pool_ ? pool_ : QThreadPool::globalInstance(),
                                        [probe = probe_, environment = environment_] {
                                            return folderAccessNotice(probe(environment), environment);
                                        });
        // The answer always arrives from the event loop, never inside the call that asked.
        auto turn = platform::nextEventLoopTurn();
        co_await turn;
        auto notice = co_await future;
        if (!self)
            co_return;
        ++self->answers_;
        if (notice != self->notice_) {
            self->notice_ = std::move(notice);
            emit self->noticeChanged();
        }
    } while (self->requestedAgain_);
    self->setRunning(false);
}

void FolderAccessProbe::setRunning(bool running)
{
    if (running == running_)
        return;
    running_ = running;
    emit probingChanged();
}

void FolderAccessProbe::showFolder(ui::FileManagerReveal* fileManager) const
{
    if (fileManager && !notice_.reveal.empty())
        fileManager->reveal(notice_.reveal, ui::displayPathText(notice_.reveal, environment_.home), environment_.home);
}

}  // namespace ormelin::app

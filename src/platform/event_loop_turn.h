#pragma once

#include <QCoroTask>
#include <QCoroTimer>

#include <chrono>

namespace ormelin::platform {

// One turn of the event loop. Work started on another thread is awaited after it, so that
// its outcome always arrives from the event loop and never inside the call that started it,
// even when the work is done before it is awaited: the caller sees the busy state first.
//   auto turn = platform::nextEventLoopTurn();
//   co_await turn;
inline QCoro::Task<> nextEventLoopTurn()
{
    auto timer = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await timer;
}

}  // namespace ormelin::platform

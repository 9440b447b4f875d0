#pragma once

#include <QString>

namespace ormelin::system {

// How far a running inspection has come.
struct PerformanceProgress {
    QString stage{};       // "Starting…" or "Reading memory…"
    double fraction = 0;  // 0…1

    friend bool operator==(const PerformanceProgress&, const PerformanceProgress&) = default;
};

}  // namespace ormelin::system

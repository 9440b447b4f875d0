#pragma once

#include <QString>

#include <variant>

#include "system/performance_progress.h"
#include "system/performance_snapshot.h"

namespace ormelin::system {

// The phase of the Tune Up module. Two states are equal when their phases are, and two
// errors only when their texts are too: progress values and snapshots are not compared, so
// observers see a change when the phase or the error text changes.
class PerformanceState {
public:
    enum class Kind { scanning, ready, error, idle };

    struct Scanning {
        PerformanceProgress progress;
    };
    struct Ready {
        PerformanceSnapshot snapshot;
    };
    struct Error {
        QString message;
    };
    struct Idle {};

    PerformanceState() : value_(Idle{}) {}
    static PerformanceState scanning(PerformanceProgress progress) { return PerformanceState(Scanning{std::move(progress)}); }
    static PerformanceState ready(PerformanceSnapshot snapshot) { return PerformanceState(Ready{std::move(snapshot)}); }
    static PerformanceState error(QString message) { return PerformanceState(Error{std::move(message)}); }
    static PerformanceState idle() { return PerformanceState(); }

    Kind kind() const;
    bool isScanning() const { return std::holds_alternative<Scanning>(value_); }
    bool isReady() const { return std::holds_alternative<Ready>(value_); }
    bool isError() const { return std::holds_alternative<Error>(value_); }
    bool isIdle() const { return std::holds_alternative<Idle>(value_); }

    // The payload of the current case, or nullptr in any other case.
    const PerformanceProgress* progress() const;
    const PerformanceSnapshot* snapshot() const;
    const QString* errorMessage() const;

    const std::variant<Scanning, Ready, Error, Idle>& value() const { return value_; }

    friend bool operator==(const PerformanceState& a, const PerformanceState& b);

private:
    template <typename Case>
    explicit PerformanceState(Case value) : value_(std::move(value)) {}

    std::variant<Scanning, Ready, Error, Idle> value_;
};

}  // namespace ormelin::system

#pragma once

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "cleanup/engine/clean_report.h"
#include "cleanup/engine/junk_node.h"
#include "cleanup/engine/scan_engine.h"
#include "cleanup/engine/scan_progress.h"

namespace ormelin::cleanup {

// The Deep Clean state. Two states are equal when they are the same case, except that two
// errors are equal only with the same message; payloads are not compared.
class CleanupState {
public:
    enum class Phase { scanning, ready, cleaning, cleaned, error, idle };

    struct Scanning {
        ScanProgress progress;
    };
    struct Ready {
        ScanResult results;  // the kept result, with the current selection
    };
    struct Cleaning {
        std::vector<JunkNode> selection;  // top-level nodes whose selected items are being cleaned
    };
    struct Cleaned {
        CleanReport report;
    };
    struct Error {
        std::string message;
    };
    struct Idle {};

    using Value = std::variant<Scanning, Ready, Cleaning, Cleaned, Error, Idle>;

    CleanupState() : value_(Idle{}) {}
    template <typename Case>
        requires(std::is_constructible_v<Value, Case> && !std::is_same_v<std::decay_t<Case>, CleanupState>)
    CleanupState(Case value) : value_(std::move(value)) {}

    Phase phase() const { return static_cast<Phase>(value_.index()); }
    const Value& value() const { return value_; }

    template <typename Case>
    bool is() const { return std::holds_alternative<Case>(value_); }
    // The payload of the current case, or null when the state is another case.
    template <typename Case>
    const Case* as() const { return std::get_if<Case>(&value_); }

    friend bool operator==(const CleanupState& a, const CleanupState& b);

private:
    Value value_;
};

// "scanning", "ready", "cleaning", "cleaned", "error", "idle".
const char* phaseName(CleanupState::Phase phase);

}  // namespace ormelin::cleanup

#pragma once

#include <memory>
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
// errors are equal only with the same message; payloads are not compared. Copies of a state
// share one payload, so copying a state costs a pointer however many items its results
// hold, and a holder may keep a share of the payload (share), or watch it without keeping it
// alive, after the state holder has moved on. The payload never changes while a copy of the
// state shares it; only its last holder may take it over (take) to build the next state.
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
        ScanResult selection;  // per category, the top-level nodes whose selected items are being cleaned
    };
    struct Cleaned {
        CleanReport report;
    };
    struct Error {
        std::string message;
    };
    struct Idle {};

    using Value = std::variant<Scanning, Ready, Cleaning, Cleaned, Error, Idle>;

    CleanupState() : value_(std::make_shared<Value>(Idle{})) {}
    template <typename Case>
        requires(std::is_constructible_v<Value, Case> && !std::is_same_v<std::decay_t<Case>, CleanupState>)
    CleanupState(Case value) : value_(std::make_shared<Value>(std::move(value))) {}
    // Copies only: a state that was moved from is still a whole state.
    CleanupState(const CleanupState&) = default;
    CleanupState& operator=(const CleanupState&) = default;

    Phase phase() const { return static_cast<Phase>(value_->index()); }
    const Value& value() const { return *value_; }

    template <typename Case>
    bool is() const { return std::holds_alternative<Case>(*value_); }
    // The payload of the current case, or null when the state is another case.
    template <typename Case>
    const Case* as() const { return std::get_if<Case>(value_.get()); }
    // The same, kept alive for as long as the returned pointer or a copy of it lives.
    template <typename Case>
    std::shared_ptr<const Case> share() const
    {
        const Case* payload = as<Case>();
        return payload ? std::shared_ptr<const Case>(value_, payload) : nullptr;
    }
    // The payload of the current case, which must be Case, for the holder that is about to
    // replace this state with one built from it: moved out when no copy of the state shares
    // it (the state then holds an emptied payload until it is replaced), else copied. Those
    // who only watch the payload see it emptied.
    template <typename Case>
    Case take()
    {
        const Case& payload = std::get<Case>(*value_);
        if (value_.use_count() == 1)
            return std::move(const_cast<Case&>(payload));  // made without const, held by this state alone
        return payload;
    }

    friend bool operator==(const CleanupState& a, const CleanupState& b);

private:
    std::shared_ptr<const Value> value_;
};

// "scanning", "ready", "cleaning", "cleaned", "error", "idle".
const char* phaseName(CleanupState::Phase phase);

}  // namespace ormelin::cleanup

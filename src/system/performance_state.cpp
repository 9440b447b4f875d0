/*
 * Reads the variant behind PerformanceState: maps its held case to a Kind, hands out a pointer to
 * the current case's payload, and compares two states by kind and error text.
 */
#include "system/performance_state.h"

namespace ormelin::system {

PerformanceState::Kind PerformanceState::kind() const
{
    // The indices follow the variant's declaration order Scanning, Ready, Error, Idle; the default
    // takes index 3 and also a valueless variant.
    switch (value_.index()) {
    case 0:
        return Kind::scanning;
    case 1:
        return Kind::ready;
    case 2:
        return Kind::error;
    default:
        return Kind::idle;
    }
}

const PerformanceProgress* PerformanceState::progress() const
{
    auto* scanning = std::get_if<Scanning>(&value_);
    return scanning ? &scanning->progress : nullptr;
}

const PerformanceSnapshot* PerformanceState::snapshot() const
{
    auto* ready = std::get_if<Ready>(&value_);
    return ready ? &ready->snapshot : nullptr;
}

const QString* PerformanceState::errorMessage() const
{
    auto* error = std::get_if<Error>(&value_);
    return error ? &error->message : nullptr;
}

bool operator==(const PerformanceState& a, const PerformanceState& b)
{
    if (a.kind() != b.kind())
        return false;
    // Equal kinds mean b is an error too, so both pointers are non-null.
    if (a.isError())
        return *a.errorMessage() == *b.errorMessage();
    return true;
}

}  // namespace ormelin::system

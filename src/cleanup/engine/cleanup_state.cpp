/*
 * Compares states by their case, and error states also by their message, and gives each phase its
 * display name.
 */
#include "cleanup/engine/cleanup_state.h"

namespace ormelin::cleanup {

bool operator==(const CleanupState& a, const CleanupState& b)
{
    if (a.phase() != b.phase())
        return false;
    // The phases already match, so b is an error too and its payload pointer is not null.
    if (auto ea = a.as<CleanupState::Error>())
        return ea->message == b.as<CleanupState::Error>()->message;
    return true;
}

const char* phaseName(CleanupState::Phase phase)
{
    switch (phase) {
    case CleanupState::Phase::scanning: return "scanning";
    case CleanupState::Phase::ready: return "ready";
    case CleanupState::Phase::cleaning: return "cleaning";
    case CleanupState::Phase::cleaned: return "cleaned";
    case CleanupState::Phase::error: return "error";
    case CleanupState::Phase::idle: return "idle";
    }
    return "";
}

}  // namespace ormelin::cleanup

#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ormelin::system {

// Why a process could not be ended. what() is the text shown to the user.
class ProcessTerminatorError : public std::runtime_error {
public:
    enum class Kind { killFailed, processNotFound };

    // In words, by the error: "Not your process." (EPERM: it runs as another user, or has
    // taken other rights), "Not a single process." (EINVAL: an id of a group of processes),
    // else "The signal could not be sent (<the system's words>)."
    static ProcessTerminatorError killFailed(int errorNumber)
    {
        return ProcessTerminatorError(Kind::killFailed, errorNumber, killFailureText(errorNumber));
    }
    static ProcessTerminatorError processNotFound()
    {
        return ProcessTerminatorError(Kind::processNotFound, 0, "Process no longer running.");
    }

    Kind kind() const { return kind_; }
    int errorNumber() const { return errorNumber_; }  // killFailed only

private:
    static std::string killFailureText(int errorNumber)
    {
        switch (errorNumber) {
        case EPERM: return "Not your process.";
        case EINVAL: return "Not a single process.";
        default: break;
        }
        return "The signal could not be sent (" + std::string(std::strerror(errorNumber)) + ").";
    }

    ProcessTerminatorError(Kind kind, int errorNumber, const std::string& text)
        : std::runtime_error(text), kind_(kind), errorNumber_(errorNumber) {}

    Kind kind_;
    int errorNumber_;
};

}  // namespace ormelin::system

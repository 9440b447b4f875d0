#pragma once

#include <stdexcept>
#include <string>

namespace ormelin::system {

// Why a process could not be ended. what() is the text shown to the user.
class ProcessTerminatorError : public std::runtime_error {
public:
    enum class Kind { killFailed, processNotFound };

    static ProcessTerminatorError killFailed(int errorNumber)
    {
        return ProcessTerminatorError(Kind::killFailed, errorNumber,
                                      "kill() failed (errno=" + std::to_string(errorNumber) + ").");
    }
    static ProcessTerminatorError processNotFound()
    {
        return ProcessTerminatorError(Kind::processNotFound, 0, "Process no longer running.");
    }

    Kind kind() const { return kind_; }
    int errorNumber() const { return errorNumber_; }  // killFailed only

private:
    ProcessTerminatorError(Kind kind, int errorNumber, const std::string& text)
        : std::runtime_error(text), kind_(kind), errorNumber_(errorNumber) {}

    Kind kind_;
    int errorNumber_;
};

}  // namespace ormelin::system

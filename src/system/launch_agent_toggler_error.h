#pragma once

#include <stdexcept>
#include <string>

namespace ormelin::system {

// Why a launch agent's property list could not be renamed. what() is the text shown.
class LaunchAgentTogglerError : public std::runtime_error {
public:
    enum class Kind { renameFailed, notFound };

    static LaunchAgentTogglerError renameFailed(const std::string& reason)
    {
        return LaunchAgentTogglerError(Kind::renameFailed, reason, "Rename failed: " + reason);
    }
    static LaunchAgentTogglerError notFound()
    {
        return LaunchAgentTogglerError(Kind::notFound, {}, "Launch agent plist not found.");
    }

    Kind kind() const { return kind_; }
    const std::string& reason() const { return reason_; }  // renameFailed: the system's description

private:
    LaunchAgentTogglerError(Kind kind, std::string reason, const std::string& text)
        : std::runtime_error(text), kind_(kind), reason_(std::move(reason)) {}

    Kind kind_;
    std::string reason_;
};

}  // namespace ormelin::system

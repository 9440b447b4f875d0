#pragma once

#include <stdexcept>
#include <string>

namespace ormelin::platform {

// A failure reported with the name of the component that threw it (its domain), a numeric
// code and a user-facing description (what()).
class PlatformError : public std::runtime_error {
public:
    PlatformError(std::string domain, int code, const std::string& description)
        : std::runtime_error(description), domain_(std::move(domain)), code_(code) {}

    const std::string& domain() const { return domain_; }
    int code() const { return code_; }

private:
    std::string domain_;
    int code_ = 0;
};

}  // namespace ormelin::platform

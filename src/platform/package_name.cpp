/*
 * Checks a package name, with an optional ":architecture" part, character by character. The name
 * part may use "+" and "." as well, while the architecture part may not.
 */
#include "platform/package_name.h"

namespace ormelin::platform {

namespace {

bool isNameCharacter(char c, bool architecture)
{
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
        return true;
    return !architecture && (c == '+' || c == '.');
}

bool isAlphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

bool isValidPackageName(std::string_view qualifiedName)
{
    std::string_view name = qualifiedName;
    std::string_view architecture;
    bool qualified = false;
    // Only the first colon splits the text, so a second colon ends up in the architecture part,
    // where it is rejected.
    if (const auto colon = qualifiedName.find(':'); colon != std::string_view::npos) {
        name = qualifiedName.substr(0, colon);
        architecture = qualifiedName.substr(colon + 1);
        qualified = true;
    }
    // "a" fails because it is too short, and "+x" fails because it does not start with a letter or
    // digit; capital letters are never accepted.
    if (name.size() < 2 || !isAlphanumeric(name.front()))
        return false;
    for (char c : name)
        if (!isNameCharacter(c, false))
            return false;
    if (!qualified)
        return true;
    // "libc6:" fails for its empty architecture, while "libc6:amd64" passes.
    if (architecture.empty() || !isAlphanumeric(architecture.front()))
        return false;
    for (char c : architecture)
        if (!isNameCharacter(c, true))
            return false;
    return true;
}

}  // namespace ormelin::platform

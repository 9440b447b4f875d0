#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ormelin::platform {

// do shell script "<command line>" [with administrator privileges]
struct ShellScriptStatement {
    std::string commandLine;  // the string literal, unescaped
    bool withAdministratorPrivileges = false;
};

// tell application "Finder" to empty trash
struct EmptyTrashStatement {};

using AppleScriptStatement = std::variant<ShellScriptStatement, EmptyTrashStatement>;

// Reads the few AppleScript statements the system itself writes. The string literal
// follows AppleScript's rules: \" is a quote, \\ a backslash, \n \r \t control characters;
// any other escape, an unterminated literal or anything else in the source gives nullopt.
std::optional<AppleScriptStatement> parseAppleScript(std::string_view source);

// The statement that runs a command line with administrator rights: do shell script "…"
// with administrator privileges, each quote of the command line written as \".
std::string administratorShellScript(std::string_view commandLine);

}  // namespace ormelin::platform

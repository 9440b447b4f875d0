/*
 * Reads the text apt-get prints when simulating a removal into a list of actions, and builds the
 * argument list for that command. parse cuts the output into lines, drops a trailing carriage
 * return and hands each line to readAction, which keeps only the four-letter operation lines.
 * removedPackages and otherPackages then split the resulting actions into what is freed and what
 * else would change.
 */
#include "platform/simulated_removal.h"

#include <algorithm>

namespace ormelin::platform {

namespace {

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// The text inside the brackets that open `text` ("[2.6.1] (…)" → "2.6.1"), and what follows
// them; nothing when `text` does not open with `open` or the brackets are not closed.
bool takeBracketed(std::string_view& text, char open, char close, std::string_view& inside)
{
    if (text.empty() || text.front() != open)
        return false;
    const auto end = text.find(close);
    if (end == std::string_view::npos)
        return false;
    // The first closing character ends the text, so "[2.6.1] (…)" gives end 6 and inside "2.6.1";
    // a "[amd64]" nested inside parentheses does not cut "(… [amd64])" short, since ')' is
    // searched for.
    inside = text.substr(1, end - 1);
    text = skipBlanks(text.substr(end + 1));
    return true;
}

std::string firstWord(std::string_view text)
{
    text = skipBlanks(text);
    // With no blank, find_first_of gives npos and the whole remaining text is the word.
    return std::string(text.substr(0, text.find_first_of(" \t")));
}

bool readAction(std::string_view line, SimulatedAction& action)
{
    using Kind = SimulatedAction::Kind;
    // "Remv x" is the shortest line accepted: a four-letter word, a space, and at least one
    // character of name.
    if (line.size() < 6 || line[4] != ' ')
        return false;
    const auto word = line.substr(0, 4);
    if (word == "Remv")
        action.kind = Kind::remove;
    else if (word == "Purg")
        action.kind = Kind::purge;
    else if (word == "Inst")
        action.kind = Kind::install;
    else if (word == "Conf")
        action.kind = Kind::configure;
    else
        return false;
    auto rest = skipBlanks(line.substr(5));
    const auto nameEnd = rest.find_first_of(" \t");
    action.package = std::string(rest.substr(0, nameEnd));
    if (action.package.empty())
        return false;
    // substr(npos) would throw std::out_of_range, so a name that ends the line leaves nothing to
    // read.
    rest = nameEnd == std::string_view::npos ? std::string_view() : skipBlanks(rest.substr(nameEnd));

    std::string_view inside;
    // Traced: "Inst apt [2.6.1] (2.6.2 Debian…)" gives version "2.6.1", kind upgrade, and then
    // newVersion "2.6.2" below.
    if (action.kind != Kind::configure && takeBracketed(rest, '[', ']', inside)) {
        action.version = firstWord(inside);
        if (action.kind == Kind::install)
            action.kind = Kind::upgrade;  // an installed version is replaced
    }
    if (action.kind != Kind::remove && action.kind != Kind::purge && takeBracketed(rest, '(', ')', inside))
        action.newVersion = firstWord(inside);
    return true;
}

}  // namespace

SimulatedRemoval SimulatedRemoval::parse(std::string_view output)
{
    SimulatedRemoval removal;
    while (!output.empty()) {
        const auto newline = output.find('\n');
        auto line = output.substr(0, newline);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The action is made anew for each line, so fields a rejected line filled in never reach
        // the next one.
        if (SimulatedAction action; readAction(line, action))
            removal.actions.push_back(std::move(action));
        if (newline == std::string_view::npos)
            break;
        output.remove_prefix(newline + 1);
    }
    return removal;
}

std::vector<std::string> SimulatedRemoval::removedPackages() const
{
    std::vector<std::string> packages;
    for (const auto& action : actions)
        if (action.removes())
            packages.push_back(action.package);
    return packages;
}

std::vector<std::string> SimulatedRemoval::otherPackages() const
{
    std::vector<std::string> packages;
    for (const auto& action : actions)
        if (!action.removes() && std::find(packages.begin(), packages.end(), action.package) == packages.end())
            packages.push_back(action.package);
    return packages;
}

std::vector<std::string> aptGetRemovalArguments(const std::vector<std::string>& packages, bool simulate)
{
    std::vector<std::string> arguments{simulate ? "-s" : "-y", "remove", "--no-install-recommends", "--no-auto-remove",
                                       "--"};
    arguments.insert(arguments.end(), packages.begin(), packages.end());
    return arguments;
}

}  // namespace ormelin::platform

/*
 * Decides whether the administrator helper may remove the confirmed packages. refusal first runs
 * dpkg-query and checks each confirmed name against the parsed records. It then runs apt-get's
 * simulation of the same removal and compares what the simulation would do with the confirmed set.
 * The first problem found becomes a sentence that ends in " Nothing was changed.", and nullopt
 * means that both checks passed.
 */
#include "platform/package_removal_check.h"

#include <algorithm>
#include <set>

#include "platform/package_name.h"
#include "platform/text_trim.h"

namespace ormelin::platform {

namespace {

// At most this many names are written per list in a message.
constexpr std::size_t namesShown = 8;
// Each line that dpkgQueryArguments asks for has this many tab-separated fields.
constexpr std::size_t queryFields = 6;

// A package name for a message: only a valid name is echoed (never control characters or
// bytes that are not text).
std::string named(std::string_view package)
{
    return isValidPackageName(package) ? std::string(package) : std::string("a package with an unusual name");
}

// "a", "a and b", "a, b and c", "a, b, … and 3 more".
std::string listed(const std::vector<std::string>& packages)
{
    std::string text;
    // With 10 packages, 7 names are shown, followed by " and 3 more"; with 8 or fewer, every name
    // is shown.
    const std::size_t shown = packages.size() > namesShown ? namesShown - 1 : packages.size();
    for (std::size_t i = 0; i < shown; ++i) {
        // " and " goes only before the last name of the whole list, so a cut-short list uses
        // commas throughout and then " and N more".
        if (i > 0)
            text += i + 1 == packages.size() ? " and " : ", ";
        text += named(packages[i]);
    }
    if (shown < packages.size())
        text += " and " + std::to_string(packages.size() - shown) + " more";
    return text;
}

// "install: gpgv1; upgrade: libapt-pkg6.0, apt": what the simulation does besides
// removing, by kind; a package configured after its install or upgrade is named once.
std::string otherChanges(const SimulatedRemoval& simulation)
{
    using Kind = SimulatedAction::Kind;
    std::vector<std::string> seen;
    std::string text;
    // A package is named under the first kind it appears in, in the order install, upgrade,
    // configure. Unlike listed, this shows up to 8 names per kind before " and N more".
    for (const auto& [kind, verb] : {std::pair{Kind::install, "install"}, std::pair{Kind::upgrade, "upgrade"},
                                     std::pair{Kind::configure, "configure"}}) {
        std::vector<std::string> packages;
        for (const auto& action : simulation.actions)
            if (action.kind == kind && std::find(seen.begin(), seen.end(), action.package) == seen.end()) {
                seen.push_back(action.package);
                packages.push_back(action.package);
            }
        if (packages.empty())
            continue;
        text += (text.empty() ? "" : "; ") + std::string(verb) + ": ";
        for (std::size_t i = 0; i < packages.size() && i < namesShown; ++i)
            text += (i > 0 ? ", " : "") + named(packages[i]);
        if (packages.size() > namesShown)
            text += " and " + std::to_string(packages.size() - namesShown) + " more";
    }
    return text;
}

std::vector<std::string_view> splitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    // Always gives at least one field, so an empty line yields a single empty field.
    for (;;) {
        const auto tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

bool isFlag(std::string_view value)
{
    return value.empty() || value == "yes" || value == "no";
}

// What makes a package one the system needs, for the refusal.
std::string needText(const DpkgPackage& package)
{
    if (package.essential)
        return "essential";
    if (package.protectedPackage)
        return "protected";
    return "of priority " + package.priority;
}

const char* const nothingChanged = " Nothing was changed.";

// `failure` followed by the last line the tool wrote, when that is short printable text
// ("apt-get could not work out the removal: E: Unable to locate package x."), as a sentence.
std::string failed(const std::string& failure, const std::string& output)
{
    const auto text = lastLine(output);
    // The tool's last line is quoted only when it is non-empty, at most 300 characters and all
    // printable ASCII; otherwise just the failure is given.
    const bool printable = !text.empty() && text.size() <= 300 &&
                           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
    if (!printable)
        return failure + "." + nothingChanged;
    // A final period is added only when the quoted line does not already end with one.
    return failure + ": " + std::string(text) + (text.back() == '.' ? "" : ".") + nothingChanged;
}

}  // namespace

std::vector<std::string> PackageRemovalCheck::dpkgQueryArguments(const std::vector<std::string>& packages)
{
    std::vector<std::string> arguments{
        "-W", "-f=${Package}\\t${Architecture}\\t${Status}\\t${Essential}\\t${Protected}\\t${Priority}\\n", "--"};
    arguments.insert(arguments.end(), packages.begin(), packages.end());
    return arguments;
}

std::vector<DpkgPackage> PackageRemovalCheck::parseDpkgQuery(std::string_view output)
{
    std::vector<DpkgPackage> records;
    while (!output.empty()) {
        const auto newline = output.find('\n');
        const auto fields = splitTabs(output.substr(0, newline));
        // The status must have exactly two spaces (three words), and the Essential and Protected
        // fields must be empty, "yes" or "no". Any other line, including a blank one, gives no
        // record.
        const bool whole = fields.size() == queryFields && isValidPackageName(fields[0]) &&
                           std::count(fields[2].begin(), fields[2].end(), ' ') == 2 && isFlag(fields[3]) &&
                           isFlag(fields[4]);
        if (whole)
            records.push_back(DpkgPackage{.name = std::string(fields[0]),
                                          .architecture = std::string(fields[1]),
                                          .essential = fields[3] == "yes",
                                          .protectedPackage = fields[4] == "yes",
                                          .priority = std::string(trimmed(fields[5])),
                                          .status = std::string(fields[2])});
        if (newline == std::string_view::npos)
            break;
        output.remove_prefix(newline + 1);
    }
    return records;
}

std::optional<std::string> PackageRemovalCheck::refusalOfRecords(const std::vector<std::string>& confirmed,
                                                                 const std::vector<DpkgPackage>& records)
{
    for (const auto& package : confirmed) {
        bool installed = false;
        for (const auto& record : records) {
            // A name can match several records (for example, one per architecture); every
            // installed one is checked, and any system package among them refuses.
            if (!record.answersTo(package) || !record.isInstalled())
                continue;
            installed = true;
            if (record.isSystemPackage())
                return "The package " + named(package) + " is one the system needs (" + needText(record) + ")." +
                       nothingChanged;
        }
        // A package with no parsed record, such as one dpkg-query did not know, is reported as not
        // installed.
        if (!installed)
            return "The package " + named(package) + " is not installed." + nothingChanged;
    }
    return std::nullopt;
}

std::optional<std::string> PackageRemovalCheck::refusalOfSimulation(const std::vector<std::string>& confirmed,
                                                                    const SimulatedRemoval& simulation)
{
    // Any install, upgrade or configure action refuses at once, before the removed set is
    // compared.
    if (const auto others = otherChanges(simulation); !others.empty())
        return "The removal would also change other packages (" + others + "); only removals go ahead." +
               nothingChanged;

    const auto removed = simulation.removedPackages();
    // Sets drop duplicate names and sort them for set_difference. Names are compared as exact
    // strings, so a confirmed name must be spelled as apt-get prints it.
    const std::set<std::string> wanted(confirmed.begin(), confirmed.end());
    const std::set<std::string> taken(removed.begin(), removed.end());
    std::vector<std::string> extra, kept;
    std::set_difference(taken.begin(), taken.end(), wanted.begin(), wanted.end(), std::back_inserter(extra));
    std::set_difference(wanted.begin(), wanted.end(), taken.begin(), taken.end(), std::back_inserter(kept));
    // Removing something unconfirmed is reported before failing to remove something confirmed.
    if (!extra.empty())
        return "The removal would also remove " + listed(extra) + ", which " + (extra.size() == 1 ? "was" : "were") +
               " not confirmed." + nothingChanged;
    if (!kept.empty())
        return "The removal would not remove " + listed(kept) + ", which " + (kept.size() == 1 ? "was" : "were") +
               " confirmed." + nothingChanged;
    return std::nullopt;
}

std::optional<std::string> PackageRemovalCheck::refusal(const ChildProcessRunner& runner) const
{
    const auto query = runner.run(dpkgQuery, dpkgQueryArguments(packages));
    // The records are checked before the exit status, so a package-specific refusal takes
    // precedence; a nonzero exit is reported alone only when every confirmed package passed.
    if (auto refused = refusalOfRecords(packages, parseDpkgQuery(query.output)))
        return refused;
    if (query.exitStatus != 0)
        return failed("dpkg-query could not say which packages are installed", query.output);

    // The simulation uses the same aptGetRemovalArguments as the real removal, so it checks that
    // very command line.
    const auto simulation = runner.run(aptGet, aptGetRemovalArguments(packages, /*simulate=*/true));
    if (simulation.exitStatus != 0)
        return failed("apt-get could not work out the removal", simulation.output);
    return refusalOfSimulation(packages, SimulatedRemoval::parse(simulation.output));
}

}  // namespace ormelin::platform

/*
 * Runs apt-get, flatpak and the administrator helper with argument lists built here, after
 * checking each name they are given. runTool looks up a program on the search path and runs it. A
 * failure becomes a PlatformError in the "PackageTools" domain, carrying the tool's exit status
 * and its last line of output, or a fixed sentence when the tool wrote nothing.
 */
#include "platform/package_tools.h"

#include "platform/dpkg_database.h"
#include "platform/flatpak_apps.h"
#include "platform/platform_error.h"
#include "platform/text_trim.h"
#include "platform/visible_text.h"

namespace ormelin::platform {

namespace {

const char* const packageToolsDomain = "PackageTools";

// The last line a tool wrote: where apt-get and flatpak say what went wrong.
std::string lastWords(const ProcessOutput& output, const std::string& fallback)
{
    // `whole` is kept in a variable because `text` is a view into it.
    const auto whole = output.text();
    const auto text = lastLine(whole);
    return text.empty() ? fallback : std::string(text);
}

void checkPackageName(const std::string& package)
{
    if (!isValidPackageName(package))
        throw PlatformError(packageToolsDomain, -1, quotedName(std::filesystem::path(package)) + " is not a package name.");
}

}  // namespace

// runner_ gets a copy of searchPath before administrator_ takes the moved original; this works
// only because runner_ is declared first and so is initialised first.
PackageTools::PackageTools(std::vector<std::filesystem::path> searchPath)
    : runner_(searchPath), administrator_(ChildProcessRunner(std::move(searchPath)))
{
}

ProcessOutput PackageTools::runTool(const char* program, const std::vector<std::string>& arguments) const
{
    // When the program is not found on the search path, an error is thrown and nothing is run.
    auto executable = runner_.find(program);
    if (!executable)
        throw PlatformError(packageToolsDomain, -1, std::string("This system has no ") + program + ".");
    return runner_.run(*executable, arguments);
}

SimulatedRemoval PackageTools::simulateRemoval(const std::string& package) const
{
    // The name is checked before apt-get sees it, so it can never be taken for an option.
    checkPackageName(package);
    const auto output = runTool("apt-get", aptGetRemovalArguments({package}, /*simulate=*/true));
    if (output.exitStatus != 0)
        throw PlatformError(packageToolsDomain, output.exitStatus,
                            lastWords(output, "apt-get could not work out the removal of " + package + "."));
    // Only the output of a run that exited with status zero is parsed.
    return SimulatedRemoval::parse(output.output);
}

void PackageTools::removePackages(const std::vector<std::string>& packages) const
{
    // An empty list is refused, because no removal was confirmed.
    if (packages.empty())
        throw PlatformError(packageToolsDomain, -1, "No package was named for removal.");
    for (const auto& package : packages)
        checkPackageName(package);
    // Every name is checked first, so the helper is started only when the whole list is valid.
    administrator_.run(AdministratorAction::removePackage, packages);
}

void PackageTools::uninstallFlatpak(const std::string& id, bool systemInstallation) const
{
    if (!isValidFlatpakId(id))
        throw PlatformError(packageToolsDomain, -1,
                            quotedName(std::filesystem::path(id)) + " is not a Flatpak application id.");
    const auto output =
        runTool("flatpak", {"uninstall", "--noninteractive", "--app", systemInstallation ? "--system" : "--user", id});
    // flatpak's exit status becomes the error code.
    if (output.exitStatus != 0)
        throw PlatformError(packageToolsDomain, output.exitStatus, lastWords(output, "flatpak could not uninstall " + id + "."));
}

}  // namespace ormelin::platform

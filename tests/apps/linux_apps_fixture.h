#pragma once

// A home and system root holding one application of every Linux kind, with leftovers:
//   Notes   user Flatpak org.example.Notes (command notes, 2.1); data ~/.var/app/org.example.Notes
//   Paint   system Flatpak org.example.Paint (command paint)
//   Obsidian ~/Applications/Obsidian-1.4.16.AppImage; integration entry and icon in
//           ~/.local/share; ~/.config/obsidian (named after its name, which it does not own)
//   tool    ~/.local/bin/tool-x86_64.AppImage
//   Editor  package "editor": /usr/share/applications/org.example.Editor.desktop (and a second
//           entry, editor-viewer.desktop), /usr/bin/editor (a launcher of
//           /usr/lib/editor/editor-bin); ~/.config/editor and ~/.cache/org.example.Editor
//   Base Tools  package "base-tools", essential
//   libraries   "libother", "libthird", "libprotected" (Protected: yes) and "libimportant"
//               (priority important), none with an application
// Passed over: an entry that no package owns, and one a package owns but does not show.
// The desktop's own ~/.local/share/Trash and Ormelin's ~/.config/Ormelin are never leftovers.
// A fake bin folder (fakeBin) is where the tests put their apt-get, flatpak and pkexec.

#include <filesystem>
#include <string>

#include "support/fake_program.h"
#include "support/linux_app_fixtures.h"

namespace ormelin::apps::test {

using ormelin::test::addDpkgDatabase;
using ormelin::test::addFlatpak;
using ormelin::test::desktopEntryText;
using ormelin::test::KiB;
using ormelin::test::MiB;
using ormelin::test::Text;

struct LinuxAppsFixture {
    ormelin::test::TestEnvironment env;
    std::filesystem::path notes, paint, obsidian, tool, editorEntry, baseEntry;
    std::filesystem::path notesData, obsidianEntry, obsidianConfig, editorConfig, editorCache;
    std::filesystem::path fakeBin = env.base() / "bin";

    LinuxAppsFixture()
    {
        notes = addFlatpak(env, {.id = "org.example.Notes", .name = "Notes", .command = "notes", .version = "2.1"});
        paint = addFlatpak(env, {.id = "org.example.Paint", .system = true, .name = "Paint", .command = "paint"});
        notesData = env.addHome({".var/app/org.example.Notes/data/notes.db", 300 * KiB}).parent_path().parent_path();

        obsidian = env.addHome({"Applications/Obsidian-1.4.16.AppImage", 2 * MiB});
        tool = env.addHome({".local/bin/tool-x86_64.AppImage", 512 * KiB});
        obsidianEntry = env.addHome({".local/share/applications/appimagekit_1-Obsidian.desktop",
                                     Text{desktopEntryText({.name = "Obsidian",
                                                            .exec = "\"" + obsidian.native() + "\" %U",
                                                            .extra = "Icon=appimagekit_1_obsidian\n"})}});
        env.addHome({".local/share/icons/hicolor/256x256/apps/appimagekit_1_obsidian.png", Text{"png"}});
        obsidianConfig = env.addHome({".config/obsidian/settings.json", 24 * KiB}).parent_path();

        editorEntry = env.addSystem({"usr/share/applications/org.example.Editor.desktop",
                                     Text{desktopEntryText({.name = "Editor", .exec = "editor %F",
                                                            .extra = "Icon=org.example.Editor\n"})}});
        env.addSystem({"usr/share/applications/editor-viewer.desktop",
                       Text{desktopEntryText({.name = "Viewer", .exec = "editor --view %F"})}});
        env.addSystem({"usr/share/applications/editor-helper.desktop",
                       Text{desktopEntryText({.name = "Helper", .exec = "editor --helper", .extra = "NoDisplay=true\n"})}});
        env.addSystem({"usr/share/icons/hicolor/64x64/apps/org.example.Editor.png", Text{"png"}});
        env.addSystem({"usr/bin/editor", Text{"ELF"}});
        baseEntry = env.addSystem({"usr/share/applications/base-tools.desktop",
                                   Text{desktopEntryText({.name = "Base Tools", .exec = "basetool"})}});
        env.addSystem({"usr/share/applications/unowned.desktop", Text{desktopEntryText({.name = "Unowned", .exec = "x"})}});
        addDpkgDatabase(env, {
            {.name = "editor", .version = "3.4-1", .installedSizeKiB = 2000,
             .files = {"/usr/bin/editor", "/usr/lib/editor/editor-bin", "/usr/share/applications/org.example.Editor.desktop",
                       "/usr/share/applications/editor-viewer.desktop", "/usr/share/applications/editor-helper.desktop"}},
            {.name = "base-tools", .installedSizeKiB = 500, .extraFields = "Essential: yes\nPriority: required\n",
             .files = {"/usr/share/applications/base-tools.desktop"}},
            {.name = "libother", .files = {"/usr/lib/libother.so"}},
            {.name = "libthird", .installedSizeKiB = 300, .files = {"/usr/lib/libthird.so"}},
            {.name = "libprotected", .extraFields = "Protected: yes\n", .files = {"/usr/lib/libprotected.so"}},
            {.name = "libimportant", .extraFields = "Priority: important\n", .files = {"/usr/lib/libimportant.so"}},
        });
        editorConfig = env.addHome({".config/editor/editor.conf", 8 * KiB}).parent_path();
        editorCache = env.addHome({".cache/org.example.Editor/cache.bin", 16 * KiB}).parent_path();

        env.addHome({".local/share/Trash/files/notes-old.txt", Text{"x"}});
        env.addHome({".config/Ormelin/Ormelin.conf", Text{"x"}});
    }

    std::filesystem::path trashed(const std::filesystem::path& original) const
    {
        return env.home() / ".local/share/Trash/files" / original.filename();
    }

    // apt-get: the simulation removes what `simulated` names for each package (one
    // "package: removed packages" line per package, see writeFakeAptGet), every call is
    // recorded in apt-get.args. dpkg-query knows the fixture's packages, for the
    // administrator helper's check.
    void fakeAptGet(const std::string& simulated, int removeStatus = 0) const
    {
        ormelin::test::writeFakeAptGet(fakeBin, simulated, removeStatus);
        ormelin::test::writeFakeDpkgQuery(fakeBin, {{.name = "editor"},
                                                    {.name = "libother"},
                                                    {.name = "libthird"},
                                                    {.name = "libprotected", .isProtected = true},
                                                    {.name = "libimportant", .priority = "important"},
                                                    {.name = "base-tools", .essential = true, .priority = "required"}});
    }

    // pkexec that grants the rights at once (or, with a status, refuses with it, saying
    // `words` as pkexec does) and starts the administrator helper, which runs the fake tools;
    // each call is counted in pkexec.calls.
    void fakePkexec(int status = 0, const std::string& words = {}) const
    {
        const std::string count = "echo call >> '" + (fakeBin / "pkexec.calls").native() + "'\n";
        const std::string refusal = (words.empty() ? "" : "printf '%s\\n' '" + words + "' >&2\n") + "exit " + std::to_string(status);
        ormelin::test::writeFakeProgram(fakeBin, "pkexec", count + (status == 0 ? std::string(ormelin::test::grantingPkexecBody) : refusal));
        ormelin::test::writeDispatchingAdministratorHelper(fakeBin);
    }
};

}  // namespace ormelin::apps::test

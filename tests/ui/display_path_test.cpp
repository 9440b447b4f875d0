/*
 * Checks that displayPath turns a path under the given home folder into one starting with "~" and
 * keeps every other path whole. It also checks that reordering and line-break characters come out
 * as visible marks instead of acting on the text around them. The second test checks that a byte
 * which is not valid UTF-8 neither drops the name nor cuts the path, and that fullDisplayPath
 * marks the same characters while keeping the whole path.
 */
#include <gtest/gtest.h>

#include "ui/kit/display_path.h"

#include <string>

namespace ormelin::ui {
namespace {

TEST(DisplayPath, TheHomeFolderReadsAsATildeAndEverythingElseStaysWhole)
{
    struct Case {
        const char* name;
        std::string path;
        std::string home;
        QString shown;
    };
    // The home matches only as a whole folder: /home/anna is not inside /home/ann, a trailing
    // slash on the home is ignored, and an empty or relative home gives no tilde at all.
    const Case cases[] = {
        {"a cache folder in the home", "/home/ann/.cache/editor", "/home/ann", "~/.cache/editor"},
        {"a home given with a trailing slash", "/home/ann/Library/Caches/x", "/home/ann/", "~/Library/Caches/x"},
        {"the home itself", "/home/ann", "/home/ann", "~"},
        {"a longer folder name is another folder", "/home/anna/.config/x", "/home/ann", "/home/anna/.config/x"},
        {"outside the home", "/var/lib/flatpak/app/org.example.Paint", "/home/ann",
         "/var/lib/flatpak/app/org.example.Paint"},
        {"no home known", "/home/ann/.cache/editor", "", "/home/ann/.cache/editor"},
        {"a relative home is no home", "home/ann/x", "home/ann", "home/ann/x"},
        {"a reordering name is shown as it is", "/home/ann/.cache/\u202Egpj.exe", "/home/ann",
         QString::fromUtf8("~/.cache/⟨U+202E⟩gpj.exe")},
        {"a line break in a name", "/home/ann/a\nb", "/home/ann", QString::fromUtf8("~/a⏎b")},
        {"markup stays text", "/home/ann/<b>x</b>", "/home/ann", "~/<b>x</b>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(displayPath(c.path, c.home), c.shown);
    }
}

TEST(DisplayPath, ANameThatIsNotUtf8IsStillShownAndTheWholePathToo)
{
    const std::string path = std::string("/home/ann/caf\xE9/x");
    const QString shown = displayPath(path, "/home/ann");
    EXPECT_TRUE(shown.startsWith("~/caf")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("/x")) << shown.toStdString();
    EXPECT_EQ(fullDisplayPath("/home/ann/\u202Ex"), QString::fromUtf8("/home/ann/⟨U+202E⟩x"));
}

}  // namespace
}  // namespace ormelin::ui

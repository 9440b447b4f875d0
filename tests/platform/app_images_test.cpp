// The user's AppImages and the names their file names give.
#include <gtest/gtest.h>

#include "platform/app_images.h"
#include "platform/file_system.h"
#include "support/linux_app_fixtures.h"
#include "support/test_environment.h"

#include <optional>

#include <sys/stat.h>

namespace ormelin::platform {
namespace {

using test::Folder;
using test::Symlink;
using test::TestEnvironment;
using test::Text;

TEST(AppImages, TheNameDropsVersionArchitectureAndSuffix)
{
    struct Case {
        const char* file;
        const char* name;
    };
    // The name is the stem with the suffix (in either case), a trailing version and an
    // architecture removed: MuseScore-Studio-4.4.0.242190402-x86_64 keeps MuseScore-Studio, and
    // FreeCAD_0.21.1-Linux-x86_64 keeps FreeCAD, while a word such as latest is kept.
    const Case cases[] = {
        {"Obsidian-1.4.16.AppImage", "Obsidian"},
        {"Krita-5.2.0-x86_64.AppImage", "Krita"},
        {"MuseScore-Studio-4.4.0.242190402-x86_64.AppImage", "MuseScore-Studio"},
        {"FreeCAD_0.21.1-Linux-x86_64.AppImage", "FreeCAD"},
        {"balenaEtcher-1.18.11-x64.AppImage", "balenaEtcher"},
        {"Tool-v2.appimage", "Tool"},
        {"Viewer-aarch64.AppImage", "Viewer"},
        {"Notes.AppImage", "Notes"},
        {"1Password-latest.AppImage", "1Password-latest"},
        {"2048.AppImage", "2048"},  // nothing left without the number: the whole stem
    };
    for (const auto& c : cases)
        EXPECT_EQ(appImageName(c.file), c.name) << c.file;
}

TEST(AppImages, AreFoundInTheTwoUserFoldersOnly)
{
    TestEnvironment env;
    env.addHome({"Applications/Notes-1.0.AppImage", Text{"ELF"}});
    env.addHome({".local/bin/tool-x86_64.appimage", Text{"ELF"}});
    env.addHome({".local/bin/link.AppImage", Symlink{"../../Applications/Notes-1.0.AppImage"}});  // a link: no copy
    env.addHome({"Applications/.hidden.AppImage", Text{"ELF"}});
    env.addHome({"Applications/Folder.AppImage", Folder{}});
    env.addHome({"Applications/readme.txt", Text{"x"}});
    env.addHome({"Downloads/Other.AppImage", Text{"ELF"}});
    // Only regular, non-hidden AppImage files directly in Applications and .local/bin count; the
    // folder, the hidden file, the text file, the link and the copy in Downloads are all left out,
    // and Applications comes first.
    const std::vector<std::filesystem::path> expected{env.home() / "Applications/Notes-1.0.AppImage",
                                                      env.home() / ".local/bin/tool-x86_64.appimage"};
    EXPECT_EQ(appImageFiles(env.environment()), expected);
}

TEST(AppImages, TheUpdateInformationIsReadFromItsElfSection)
{
    const std::string information = "gh-releases-zsync|owner|project|latest|Project-*x86_64.AppImage.zsync";
    struct Case {
        const char* name;
        std::string file;
        std::optional<std::string> expected;
    };
    // The extra appImageElf arguments choose a 32-bit big-endian layout or another section name.
    // Blanks around the text are trimmed, while an empty or absent section, a non-ELF file or a
    // file cut to 200 bytes give nullopt.
    const Case cases[] = {
        {"64-bit", test::appImageElf(information), information},
        {"32-bit, big-endian", test::appImageElf(information, false, true), information},
        {"blanks around it", test::appImageElf("  zsync|https://example.com/x.zsync \n"), "zsync|https://example.com/x.zsync"},
        {"an empty section", test::appImageElf(""), std::nullopt},
        {"no such section", test::appImageElf(information, true, false, ".other"), std::nullopt},
        {"no ELF file", std::string("#!/bin/sh\necho hi\n"), std::nullopt},
        {"cut short", test::appImageElf(information).substr(0, 200), std::nullopt},
    };
    TestEnvironment env;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = env.addHome({std::string("Applications/") + c.name + ".AppImage", Text{c.file}});
        EXPECT_EQ(appImageUpdateInformation(file), c.expected);
    }
    // A file that does not exist gives nullopt too, rather than throwing.
    EXPECT_FALSE(appImageUpdateInformation(env.home() / "Applications/missing.AppImage"));

    // Reading it leaves the access time as it was.
    const auto file = env.addHome({"Applications/Kept.AppImage", Text{test::appImageElf(information)}});
    const auto yearAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 365);
    // The times are set a year back; equal access and modified times afterwards show that the read
    // left the access time as it was.
    test::setModifiedTime(file, yearAgo);
    ASSERT_TRUE(appImageUpdateInformation(file));
    struct ::stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(fileInfoFromStat(st).accessed, fileInfoFromStat(st).modified);
}

}  // namespace
}  // namespace ormelin::platform

// The user's folders as user-dirs.dirs names them, read as the desktop's own readers read it.
#include <gtest/gtest.h>

#include "platform/user_folders.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

// Each case parses a user-dirs.dirs text for a fixed home and asks for the videos folder. An
// unquoted, relative, commented-out or other-variable line leaves the default home/Videos, while
// one naming the home itself yields no folder.
TEST(UserFolders, TheFileNamesTheFolders)
{
    // A fixed home keeps the expected paths literal, since $HOME in each text expands to
    // /home/ann.
    const std::filesystem::path home = "/home/ann";
    struct Case {
        const char* name;
        std::string text;  // of user-dirs.dirs
        // Empty when the folder is switched off; otherwise the exact path, e.g. "$HOME/Films/"
        // gives /home/ann/Films with the final slash dropped.
        std::optional<std::string> videos;
    };
    const Case cases[] = {
        {"no file", "", "/home/ann/Videos"},
        {"below the home", "XDG_VIDEOS_DIR=\"$HOME/Vid\xC3\xA9os\"\n", "/home/ann/Vid\xC3\xA9os"},
        {"as xdg-user-dirs-update writes it",
         "# This file is written by xdg-user-dirs-update\n# If you want to change or add directories, just edit the line\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_VIDEOS_DIR=\"$HOME/Films\"\n",
         "/home/ann/Films"},
        {"absolute", "XDG_VIDEOS_DIR=\"/srv/media/films\"", "/srv/media/films"},
        {"a final slash", "XDG_VIDEOS_DIR=\"$HOME/Films/\"", "/home/ann/Films"},
        {"blanks around the line", "  XDG_VIDEOS_DIR=\"$HOME/Films\"\t\r\n", "/home/ann/Films"},
        {"escaped quote and dollar", "XDG_VIDEOS_DIR=\"$HOME/My \\\"Films\\\" \\$1\"", "/home/ann/My \"Films\" $1"},
        {"the last line wins", "XDG_VIDEOS_DIR=\"$HOME/A\"\nXDG_VIDEOS_DIR=\"$HOME/B\"", "/home/ann/B"},
        {"switched off: the home itself", "XDG_VIDEOS_DIR=\"$HOME/\"", std::nullopt},
        {"switched off without the slash", "XDG_VIDEOS_DIR=\"$HOME\"", std::nullopt},
        {"not quoted: passed over", "XDG_VIDEOS_DIR=$HOME/Films", "/home/ann/Videos"},
        {"relative: passed over", "XDG_VIDEOS_DIR=\"Films\"", "/home/ann/Videos"},
        {"another variable: passed over", "XDG_VIDEOS_DIR=\"$HOMEWORK/Films\"", "/home/ann/Videos"},
        {"commented out", "#XDG_VIDEOS_DIR=\"$HOME/Films\"", "/home/ann/Videos"},
        {"another folder only", "XDG_MUSIC_DIR=\"$HOME/Music\"", "/home/ann/Videos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto videos = UserFolders::parse(c.text, home).folder("VIDEOS", "Videos");
        // Presence is compared first so an empty result is never dereferenced; the message names
        // the path found, or none.
        ASSERT_EQ(videos.has_value(), c.videos.has_value()) << (videos ? videos->native() : "none");
        if (videos)
            EXPECT_EQ(videos->native(), *c.videos);
    }
}

TEST(UserFolders, ReadFromTheConfigurationFolder)
{
    test::TestEnvironment env;
    const auto environment = env.environment();
    // With no user-dirs.dirs in the environment's configHome the fallback name is joined to the
    // home; writing the file there changes the answer on the next read.
    EXPECT_EQ(UserFolders::read(environment).folder("VIDEOS", "Videos"), env.home() / "Videos");
    test::writeFixtureEntry(environment.configHome, {"user-dirs.dirs", test::Text{"XDG_VIDEOS_DIR=\"$HOME/Films\"\n"}});
    EXPECT_EQ(UserFolders::read(environment).folder("VIDEOS", "Videos"), env.home() / "Films");
}

}  // namespace
}  // namespace ormelin::platform

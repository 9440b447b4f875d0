// Only the platform Trash code may delete files, and only to empty a Trash folder the user
// chose to clean; besides, the program removes the autostart entry it wrote itself. This test reads every source file and fails on any other call that removes
// files or folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path sourceDir = ORMELIN_SOURCE_DIR;

// The places allowed to remove files: the Trash code, and the program's own login item,
// whose autostart entry the program wrote and removes when launch at login is switched off.
bool isTrashSource(const fs::path& relative)
{
    auto s = relative.generic_string();
    return s == "src/platform/trash.cpp" || s == "src/platform/trash_empty.cpp" ||
           s == "src/platform/main_app_login_item.cpp";
}

std::string withoutComments(const std::string& text)
{
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(text, comments, " ");
}

const std::regex& removalPattern()
{
    static const std::regex pattern(
        R"((\bunlink(at)?\s*\()|(\brmdir\s*\()|(\bremove_all\s*\()|(\bstd::remove\s*\(\s*[^,)]*\))|(::remove\s*\()|(\bfs::remove\s*\()|(\bfilesystem::remove\s*\()|(QFile::remove\s*\()|(QDir\s*\([^)]*\)\s*\.\s*remove)|(\.removeRecursively\s*\()|(\bQFile::moveToTrash)|(\.rmdir\s*\()|(\.rmpath\s*\()|(\bremove\s*\(\s*[a-zA-Z_.]*(c_str|path)\b))");
    return pattern;
}

struct Finding {
    std::string file;
    std::string call;
};

std::vector<Finding> removalCalls(const fs::path& root, const std::vector<std::string>& folders)
{
    const auto& removal = removalPattern();
    std::vector<Finding> found;
    for (const auto& folder : folders) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root / folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const auto ext = it->path().extension();
            if (ext != ".cpp" && ext != ".h" && ext != ".qml")
                continue;
            auto relative = fs::relative(it->path(), root);
            if (isTrashSource(relative))
                continue;
            std::ifstream in(it->path());
            std::stringstream buffer;
            buffer << in.rdbuf();
            auto code = withoutComments(buffer.str());
            std::smatch m;
            if (std::regex_search(code, m, removal))
                found.push_back({relative.generic_string(), m.str()});
        }
    }
    return found;
}

}  // namespace

TEST(SourceRules, OnlyTheTrashCodeRemovesFiles)
{
    auto found = removalCalls(sourceDir, {"src", "tools"});
    for (const auto& f : found)
        ADD_FAILURE() << f.file << " removes files: " << f.call;
}

TEST(SourceRules, TheCheckSeesRemovalCalls)
{
    // The pattern must catch the usual spellings, or the test above proves nothing.
    const std::vector<std::string> samples = {
        "::unlink(p.c_str());", "unlinkat(fd, name, 0);", "rmdir(path);", "fs::remove_all(dir);",
        "std::filesystem::remove(p);", "QFile::remove(name);", "QDir(path).removeRecursively();",
        "std::remove(p.c_str());", "::remove(p.c_str());"};
    const auto& removal = removalPattern();
    for (const auto& s : samples)
        EXPECT_TRUE(std::regex_search(s, removal)) << s;
    EXPECT_FALSE(std::regex_search(std::string("list.removeAt(0); std::remove_if(a, b, f);"), removal));
}

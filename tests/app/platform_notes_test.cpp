// What the README and the AppStream metainfo say of the Deep Clean categories that look only
// in macOS places: that on a Linux machine they find nothing.
#include <gtest/gtest.h>

#include <string>

#include "cleanup/engine/cleanup_category.h"
#include "support/fake_program.h"

namespace ormelin::app {
namespace {

// The README's section under `heading`, up to the next heading of its level.
std::string readmeSection(const std::string& heading)
{
    const auto readme = ormelin::test::readText(std::filesystem::path(ORMELIN_SOURCE_DIR) / "README.md");
    const auto start = readme.find("\n## " + heading + "\n");
    if (start == std::string::npos)
        return {};
    const auto end = readme.find("\n## ", start + 1);
    return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(PlatformNotes, SayWhichDeepCleanCategoriesFindNothingOnLinux)
{
    const auto notes = readmeSection("On this platform");
    ASSERT_FALSE(notes.empty());
    const auto metainfo =
        ormelin::test::readText(std::filesystem::path(ORMELIN_SOURCE_DIR) / "data/com.drune.ormelin.metainfo.xml");
    using cleanup::CleanupCategory;
    struct Case {
        CleanupCategory category;
        std::string place;  // where it looks
    };
    const Case cases[] = {
        {CleanupCategory::mailAttachments, "~/Library/Mail"},
        {CleanupCategory::xcodeJunk, "~/Library/Developer"},
        {CleanupCategory::languageFiles, "/Applications"},
    };
    for (const auto& c : cases) {
        const std::string title(cleanup::title(c.category));
        SCOPED_TRACE(title);
        EXPECT_NE(notes.find(title), std::string::npos) << "the README's notes name it";
        EXPECT_NE(notes.find(c.place), std::string::npos) << "and where it looks";
        EXPECT_NE(metainfo.find(title + " (" + c.place), std::string::npos) << "the metainfo names it with its place";
    }
    EXPECT_NE(notes.find("find nothing"), std::string::npos);
    EXPECT_NE(metainfo.find("find nothing on a Linux"), std::string::npos);
}

}  // namespace
}  // namespace ormelin::app

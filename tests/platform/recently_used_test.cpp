// The desktop's list of recently used files: when each application last opened one.
#include <gtest/gtest.h>

#include "platform/recently_used.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

using namespace std::chrono;
using test::TestEnvironment;
using test::Text;

// Two bookmarks cover each way an application's use can be dated: an ISO time with milliseconds, a
// seconds timestamp, the same application dated differently in two bookmarks, and an application
// with no date at all.
constexpr const char* xbel = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/u/a.txt" added="2024-01-01T10:00:00Z" modified="2024-03-01T10:00:00Z">
    <info><metadata owner="http://freedesktop.org">
      <mime:mime-type type="text/plain"/>
      <bookmark:applications>
        <bookmark:application name="Text Editor" exec="&apos;gnome-text-editor %u&apos;" modified="2024-03-01T10:00:00.500Z" count="2"/>
        <bookmark:application name="Old Viewer" exec="&apos;/usr/bin/oldview %u&apos;" timestamp="1600000000" count="1"/>
      </bookmark:applications>
    </metadata></info>
  </bookmark>
  <bookmark href="file:///home/u/b.txt">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="Text Editor" exec="&apos;gnome-text-editor %u&apos;" modified="2024-02-01T00:00:00Z" count="1"/>
      <bookmark:application name="No Date" exec="&apos;nodate&apos;" count="1"/>
    </bookmark:applications></metadata></info>
  </bookmark>
</xbel>
)";

TEST(RecentlyUsed, EachApplicationsLatestUseCountsUnderItsNameAndProgram)
{
    // Going by the expectations below, lastUse matches each candidate against an application's
    // name or the program in its exec line, ignoring case, and returns the latest date among every
    // match.
    const auto used = RecentlyUsed::parse(xbel);
    const auto march = system_clock::time_point(seconds(1709287200)) + milliseconds(500);  // 2024-03-01T10:00:00.5Z
    EXPECT_EQ(used.lastUse({"text editor"}), march);
    // The candidate differs from the exec program only in case, and still finds the March use
    // rather than the February one from the second bookmark.
    EXPECT_EQ(used.lastUse({"GNOME-Text-Editor"}), march);
    EXPECT_EQ(used.lastUse({"oldview"}), system_clock::time_point(seconds(1600000000)));
    // Candidates that match nothing, the empty one included, do not stop a later candidate from
    // matching by name.
    EXPECT_EQ(used.lastUse({"nobody", "Old Viewer", ""}), system_clock::time_point(seconds(1600000000)));
    EXPECT_EQ(used.lastUse({"oldview", "gnome-text-editor"}), march);  // the later of two
    // An application listed without any date leaves no recorded use, so it answers like an unknown
    // name.
    EXPECT_FALSE(used.lastUse({"nodate"}));
    EXPECT_FALSE(used.lastUse({"missing"}));
}

TEST(RecentlyUsed, AMissingOrMalformedListRecordsNothing)
{
    TestEnvironment env;
    // With no file, a truncated document and an empty string alike, the result is an empty list,
    // not an error.
    EXPECT_TRUE(RecentlyUsed::read(env.environment()).empty());
    env.addHome({".local/share/recently-used.xbel", Text{"<xbel><bookmark"}});
    EXPECT_TRUE(RecentlyUsed::read(env.environment()).empty());
    EXPECT_TRUE(RecentlyUsed::parse("").empty());
}

TEST(RecentlyUsed, IsReadFromTheDataHome)
{
    TestEnvironment env;
    env.addHome({".local/share/recently-used.xbel", Text{xbel}});
    EXPECT_TRUE(RecentlyUsed::read(env.environment()).lastUse({"text editor"}));
}

}  // namespace
}  // namespace ormelin::platform

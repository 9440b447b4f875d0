// A count and its noun: the noun agrees with the count in every text.
#include <gtest/gtest.h>

#include "platform/counted_text.h"

namespace ormelin::platform {
namespace {

TEST(CountedText, TheNounAgreesWithTheCount)
{
    struct Case {
        std::int64_t count;
        const char* singular;
        const char* plural;
        const char* expected;
    };
    const Case cases[] = {
        {0, "item", "items", "0 items"},
        {1, "item", "items", "1 item"},
        {2, "item", "items", "2 items"},
        {1, "copy", "copies", "1 copy"},            // irregular plurals are given, not made
        {3, "copy", "copies", "3 copies"},
        {-1, "byte", "bytes", "-1 byte"},
        {-2, "byte", "bytes", "-2 bytes"},
        {11, "app", "apps", "11 apps"},             // only one itself is singular
        {21, "app", "apps", "21 apps"},
        {1'000'000, "event", "events", "1000000 events"},  // plain digits, no grouping
        {1, "orphan item", "orphan items", "1 orphan item"},
        {1, "caf\xc3\xa9", "caf\xc3\xa9s", "1 caf\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(countedNoun(c.count, c.singular, c.plural), c.expected);
        EXPECT_EQ(countedText(c.count, c.singular, c.plural), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(nounFor(1, "hr.", "hr."), "hr.");
}

}  // namespace
}  // namespace ormelin::platform

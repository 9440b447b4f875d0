/*
 * Checks two text formatters against tables of exact expected strings. Byte counts use a file
 * style with powers of 1000 and a memory style with powers of 1024, so 1000 is "1 KB" in one and
 * "1,000 bytes" in the other. Dates are shown relative to a fixed now, in a short numeric style
 * and a wide named style.
 */
#include <gtest/gtest.h>

#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/relative_date_formatter.h"

namespace ormelin::ui {
namespace {

TEST(ByteCountFormatter, FileAndMemoryStyles)
{
    struct Case {
        qint64 bytes;
        ByteCountStyle style;
        const char* expected;
    };
    // Whole kilobytes round half up: 1499 gives 1 KB and 1500 gives 2 KB. 999,500 rounds to 1000
    // KB, so it moves up into MB. The rows show one decimal for MB (1.25 becomes 1.3) and two for
    // GB (1.23). Zero reads "Zero KB" in both styles, and a negative count keeps its sign.
    const Case cases[] = {
        {0, ByteCountStyle::file, "Zero KB"},
        {0, ByteCountStyle::memory, "Zero KB"},
        {1, ByteCountStyle::file, "1 byte"},
        {999, ByteCountStyle::file, "999 bytes"},
        {1000, ByteCountStyle::file, "1 KB"},
        {1499, ByteCountStyle::file, "1 KB"},
        {1500, ByteCountStyle::file, "2 KB"},
        {999'499, ByteCountStyle::file, "999 KB"},
        {999'500, ByteCountStyle::file, "1 MB"},  // rounds up into the next unit
        {1'000'000, ByteCountStyle::file, "1 MB"},
        {1'250'000, ByteCountStyle::file, "1.3 MB"},
        {1'500'000, ByteCountStyle::file, "1.5 MB"},
        {1'234'567'890, ByteCountStyle::file, "1.23 GB"},
        {2'000'000'000, ByteCountStyle::file, "2 GB"},
        {1'500'000'000'000, ByteCountStyle::file, "1.5 TB"},
        {-1'500'000, ByteCountStyle::file, "-1.5 MB"},
        {1024, ByteCountStyle::memory, "1 KB"},
        {1000, ByteCountStyle::memory, "1,000 bytes"},
        {8LL * 1024 * 1024 * 1024, ByteCountStyle::memory, "8 GB"},
        {1536LL * 1024 * 1024, ByteCountStyle::memory, "1.5 GB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(formatByteCount(c.bytes, c.style).toStdString(), c.expected);
    }
}

TEST(RelativeDateFormatter, ShortAndNamedStyles)
{
    // A fixed now keeps the expected strings independent of the clock. Each case adds its offset
    // to this now, so a negative offset lies in the past.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    struct Case {
        qint64 offset;  // seconds from now
        RelativeDateStyle style;
        const char* expected;
    };
    // The wide style gives names to some offsets: ten seconds back is "now", one day back
    // "yesterday", seven days back "last week", one day ahead "tomorrow". The short style rolls 14
    // days into 2 wk., 60 days into 2 mo. and 800 days into 2 yr.
    const Case cases[] = {
        {-30, RelativeDateStyle::shortNumeric, "30 sec. ago"},
        {-5 * 60, RelativeDateStyle::shortNumeric, "5 min. ago"},
        {-3 * 3600, RelativeDateStyle::shortNumeric, "3 hr. ago"},
        {-86400, RelativeDateStyle::shortNumeric, "1 day ago"},
        {-2 * 86400, RelativeDateStyle::shortNumeric, "2 days ago"},
        {-14 * 86400, RelativeDateStyle::shortNumeric, "2 wk. ago"},
        {-60 * 86400, RelativeDateStyle::shortNumeric, "2 mo. ago"},
        {-800 * 86400, RelativeDateStyle::shortNumeric, "2 yr. ago"},
        {2 * 3600, RelativeDateStyle::shortNumeric, "in 2 hr."},
        {-10, RelativeDateStyle::wideNamed, "now"},
        {-5 * 60, RelativeDateStyle::wideNamed, "5 minutes ago"},
        {-86400, RelativeDateStyle::wideNamed, "yesterday"},
        {-3 * 86400, RelativeDateStyle::wideNamed, "3 days ago"},
        {-7 * 86400, RelativeDateStyle::wideNamed, "last week"},
        {86400, RelativeDateStyle::wideNamed, "tomorrow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(formatRelativeDate(now.addSecs(c.offset), now, c.style).toStdString(), c.expected);
    }
}

}  // namespace
}  // namespace ormelin::ui

#include <gtest/gtest.h>

#include "platform/property_list.h"
#include "platform/file_system.h"
#include "support/fixture_tree.h"
#include "support/fuzz_run.h"

#include <QDateTime>
#include <QTimeZone>

namespace ormelin::platform {
namespace {

using test::FixtureTree;
using test::Text;

QVariantMap sample()
{
    return {{"CFBundleIdentifier", "com.example.editor"},
            {"CFBundleName", QString::fromUtf8("R\xC3\xA9" "dacteur")},
            {"LSUIElement", true},
            {"Count", qint64(-42)},
            {"Big", qint64(1) << 40},
            {"Ratio", 0.5},
            {"Blob", QByteArray("\x00\x01\xFF", 3)},
            {"When", QDateTime(QDate(2024, 3, 1), QTime(12, 30, 15), QTimeZone::utc())},
            {"ProgramArguments", QStringList{"/usr/bin/tool", "--flag"}},
            {"Nested", QVariantMap{{"List", QVariantList{1, "two", QVariantMap{{"k", false}}}}}}};
}

TEST(PropertyList, RoundTripsXmlAndBinary)
{
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        FixtureTree t;
        ASSERT_TRUE(writePropertyList(t / "Info.plist", sample(), binary));
        auto bytes = readFile(t / "Info.plist");
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->rfind("bplist00", 0) == 0, binary);
        auto map = readPropertyListDictionary(t / "Info.plist");
        ASSERT_TRUE(map);
        EXPECT_EQ(map->value("CFBundleIdentifier").toString(), "com.example.editor");
        EXPECT_EQ(map->value("CFBundleName").toString(), QString::fromUtf8("R\xC3\xA9" "dacteur"));
        EXPECT_EQ(map->value("LSUIElement").typeId(), QMetaType::Bool);
        EXPECT_TRUE(map->value("LSUIElement").toBool());
        EXPECT_EQ(map->value("Count").toLongLong(), -42);
        EXPECT_EQ(map->value("Big").toLongLong(), qint64(1) << 40);
        EXPECT_DOUBLE_EQ(map->value("Ratio").toDouble(), 0.5);
        EXPECT_EQ(map->value("Blob").toByteArray(), QByteArray("\x00\x01\xFF", 3));
        EXPECT_EQ(map->value("When").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 30, 15), QTimeZone::utc()));
        EXPECT_EQ(map->value("ProgramArguments").toList(), (QVariantList{"/usr/bin/tool", "--flag"}));
        auto list = map->value("Nested").toMap().value("List").toList();
        ASSERT_EQ(list.size(), 3);
        EXPECT_EQ(list[1].toString(), "two");
        EXPECT_FALSE(list[2].toMap().value("k").toBool());
    }
}

TEST(PropertyList, MalformedInputGivesNothing)
{
    const std::string valid = serializePropertyList({{"a", 1}}, true);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"empty", ""},
        {"text", "hello world"},
        {"unterminated XML", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"},
        {"binary header only", "bplist00"},
        {"truncated binary", valid.substr(0, valid.size() / 2)},
        {"binary with a bad trailer", valid.substr(0, valid.size() - 8) + std::string(8, '\xFF')},
        {"NUL bytes", std::string(64, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(parsePropertyList(c.bytes).has_value());
    }
    FixtureTree t{{"array.plist", Text{serializePropertyList({{"a", 1}})}}};
    // A property list whose top level is not a dictionary is no dictionary.
    EXPECT_TRUE(parsePropertyList("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"));
    EXPECT_FALSE(readPropertyListDictionary(t / "missing.plist"));
    EXPECT_TRUE(readPropertyListDictionary(t / "array.plist"));
}

TEST(PropertyList, DeepNestingIsRefusedNotACrash)
{
    // Nested far deeper than any real property list: parsing it recursively would
    // overflow the stack.
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 200000; ++i)
        xml += "<array>";
    for (int i = 0; i < 200000; ++i)
        xml += "</array>";
    xml += "</plist>";
    EXPECT_FALSE(parsePropertyList(xml).has_value());

    QVariant nested = QVariantList{};
    for (int i = 0; i < 300; ++i)
        nested = QVariantList{nested};
    auto binary = serializePropertyList({{"deep", nested}}, true);
    EXPECT_FALSE(parsePropertyList(binary).has_value());

    QVariant shallow = QVariantList{};
    for (int i = 0; i < 100; ++i)
        shallow = QVariantList{shallow};
    for (bool asBinary : {false, true})
        EXPECT_TRUE(parsePropertyList(serializePropertyList({{"ok", shallow}}, asBinary)).has_value());
}

TEST(PropertyList, ABinaryListThatReferencesItselfIsRefused)
{
    // One array whose only element is itself: a cycle that never ends when expanded.
    std::string bytes = "bplist00";
    bytes += char(0xA1);  // array of one object (offset 8)
    bytes += char(0x00);  // ...which is object 0, the array itself
    const std::size_t table = bytes.size();
    bytes += char(8);     // offset table: object 0 at 8
    std::string trailer(32, '\0');
    trailer[6] = 1;   // offset size
    trailer[7] = 1;   // reference size
    trailer[15] = 1;  // one object
    trailer[31] = char(table);
    bytes += trailer;
    EXPECT_FALSE(parsePropertyList(bytes).has_value());
}

// Replaces every occurrence of `from` in the bytes (the marker is chosen to occur nowhere else).
std::string replaced(std::string bytes, std::string_view from, std::string_view to)
{
    for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    return bytes;
}

TEST(PropertyList, StringsWithANulCharacterAreRefusedNotACrash)
{
    // U+2603 is stored as the UTF-16 unit 26 03 in the binary form, '~' as one byte in
    // ASCII strings; each is turned into a NUL character after writing. libplist aborts the
    // process when it reads a UTF-16 string or key holding U+0000.
    const QString snowman = QString(QChar(0x2603));
    struct Case {
        const char* what;
        QVariantMap list;
        bool binary;
        std::string_view marker;
        std::string_view nul;
    };
    const std::string_view utf16Nul("\0\0", 2);
    const std::string_view asciiNul("\0", 1);
    const std::vector<Case> cases{
        {"UTF-16 string", {{"CFBundleName", QString::fromUtf8("R\xC3\xA9") + snowman + "x"}}, true, "\x26\x03", utf16Nul},
        {"UTF-16 key", {{snowman + QString::fromUtf8("\xC3\xA9"), "value"}}, true, "\x26\x03", utf16Nul},
        {"UTF-16 string in an array",
         {{"ProgramArguments", QStringList{"/bin/tool", QString::fromUtf8("\xC3\xA9") + snowman}}}, true, "\x26\x03",
         utf16Nul},
        {"ASCII string", {{"Label", "a~b"}}, true, "~", asciiNul},
        {"ASCII key", {{"k~y", "value"}}, true, "~", asciiNul},
        {"XML string", {{"Label", "a~b"}}, false, "~", asciiNul},
        {"XML key", {{"k~y", "value"}}, false, "~", asciiNul},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string written = serializePropertyList(c.list, c.binary);
        ASSERT_NE(written.find(c.marker), std::string::npos);
        // The same list with another character in place of the NUL reads well.
        const std::string_view other = c.nul.size() == 2 ? std::string_view("\0A", 2) : std::string_view("A");
        EXPECT_TRUE(parsePropertyList(replaced(written, c.marker, other)));
        const std::string withNul = replaced(written, c.marker, c.nul);
        EXPECT_FALSE(parsePropertyList(withNul).has_value());
        FixtureTree t{{"Info.plist", Text{withNul}}};
        EXPECT_FALSE(readPropertyListDictionary(t / "Info.plist"));
    }
}

TEST(PropertyList, HugeFilesAreRefused)
{
    std::string huge = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><string>";
    huge.append(maxPropertyListBytes, 'x');
    huge += "</string></dict></plist>";
    EXPECT_FALSE(parsePropertyList(huge).has_value());
    FixtureTree t{{"huge.plist", Text{huge}}};
    EXPECT_FALSE(readPropertyListDictionary(t / "huge.plist"));

    std::string large = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><string>";
    large.append(maxPropertyListBytes / 2, 'x');
    large += "</string></dict></plist>";
    auto value = parsePropertyList(large);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->toMap().value("k").toString().size(), qsizetype(maxPropertyListBytes / 2));
}

// Runs the libFuzzer build of the property-list reader a fixed number of times from a fixed
// seed, over the kept corpus (an XML and a binary list, and every input that ever failed).
// A crash, an abort inside libplist or a sanitizer report fails the test.
TEST(PropertyListFuzz, ArbitraryBytesAreReadOrRefused)
{
#ifndef ORMELIN_PROPERTY_LIST_FUZZER
    GTEST_SKIP() << "no fuzzer in this build: it needs clang, and a checked build leaves it to the plain one";
#else
    const std::filesystem::path fuzzer(ORMELIN_PROPERTY_LIST_FUZZER);
    if (!std::filesystem::exists(fuzzer))
        GTEST_SKIP() << "libFuzzer is not available to clang here";
    const auto outcome = test::runFuzzer(fuzzer, ORMELIN_PROPERTY_LIST_CORPUS, 60000);
    EXPECT_TRUE(outcome.clean) << outcome.report;
#endif
}

}  // namespace
}  // namespace ormelin::platform

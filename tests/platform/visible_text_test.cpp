#include <gtest/gtest.h>

#include "platform/visible_text.h"

namespace ormelin::platform {
namespace {

TEST(VisibleText, ShowsWhatWouldReorderOrHideANameAndLeavesTheRest)
{
    struct Case {
        const char16_t* name;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"Report.pdf", u"Report.pdf"},
        {u"Café – déjà vu 日本 🎉", u"Café – déjà vu 日本 🎉"},
        {u"\u202Egpj.exe", u"⟨U+202E⟩gpj.exe"},
        {u"a\u200Eb\u200Fc\u061Cd", u"a⟨U+200E⟩b⟨U+200F⟩c⟨U+061C⟩d"},
        {u"\u202A\u202B\u202C\u202D", u"⟨U+202A⟩⟨U+202B⟩⟨U+202C⟩⟨U+202D⟩"},
        {u"\u2066x\u2067y\u2068z\u2069", u"⟨U+2066⟩x⟨U+2067⟩y⟨U+2068⟩z⟨U+2069⟩"},
        {u"first\nsecond", u"first⏎second"},
        {u"dos\r\nline", u"dos⟨U+000D⟩⏎line"},
        {u"old\rmac", u"old⟨U+000D⟩mac"},
        {u"p\u2028q\u2029r", u"p⟨U+2028⟩q⟨U+2029⟩r"},
        {u"v\u000Bf\u000Cn\u0085", u"v⟨U+000B⟩f⟨U+000C⟩n⟨U+0085⟩"},
        {u"tab\there", u"tab⟨U+0009⟩here"},
        {u"esc\u001B[31mred", u"esc⟨U+001B⟩[31mred"},
        {u"<b>bold</b>", u"<b>bold</b>"},  // markup is the plain text's business, not this
        {u"", u""},
        // Format characters that draw nothing: "pay\u200Bpal" looks like "paypal".
        {u"pay\u200Bpal", u"pay⟨U+200B⟩pal"},
        {u"\uFEFFreport.pdf", u"⟨U+FEFF⟩report.pdf"},
        {u"soft\u00ADhyphen", u"soft⟨U+00AD⟩hyphen"},
        {u"word\u2060joiner\u2062times\u2064plus", u"word⟨U+2060⟩joiner⟨U+2062⟩times⟨U+2064⟩plus"},
        {u"mongolian\u180Evowel", u"mongolian⟨U+180E⟩vowel"},
        {u"tag\U000E0041\U000E007F", u"tag⟨U+E0041⟩⟨U+E007F⟩"},
        {u"an\uFFF9note", u"an⟨U+FFF9⟩note"},
        // Joiners that join nothing are shown; those that shape the text are its own.
        {u"ab\u200Ccd", u"ab⟨U+200C⟩cd"},
        {u"ab\u200Dcd", u"ab⟨U+200D⟩cd"},
        {u"\u200Dname\u200C", u"⟨U+200D⟩name⟨U+200C⟩"},
        {u"نامه\u200Cها", u"نامه\u200Cها"},            // a Persian plural, its letters kept apart
        {u"ب\u064E\u200C\u064Eب", u"ب\u064E\u200C\u064Eب"},  // vowel marks between them
        {u"ا\u200Cب", u"ا⟨U+200C⟩ب"},                 // alef never joins the next letter
        {u"क्\u200Dष", u"क्\u200Dष"},                   // a half form after the virama
        {u"👩\u200D💻 notes", u"👩\u200D💻 notes"},
        {u"👩🏽\u200D🚒", u"👩🏽\u200D🚒"},
        {u"❤\uFE0F\u200D🔥", u"❤\uFE0F\u200D🔥"},
        {u"\u0600\u0661\u0662", u"\u0600\u0661\u0662"},  // the Arabic number sign is drawn
    };
    for (const auto& c : cases) {
        // Taken as they are (QString::fromUtf16 would drop a leading U+FEFF as a byte order mark).
        const QString name = QStringView(c.name).toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(visibleText(name), QStringView(c.shown).toString());
    }
}

// Characters that are not format characters yet draw nothing: every default-ignorable and
// every unassigned code point is shown, but for joiners and variation selectors that shape
// the character before them.
TEST(VisibleText, ShowsEveryCharacterThatDrawsNothingButSelectorsThatPickAForm)
{
    struct Case {
        const char16_t* name;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"pay\u034Fpal", u"pay⟨U+034F⟩pal"},                  // the combining grapheme joiner
        {u"pay\U000E0100pal", u"pay⟨U+E0100⟩pal"},             // an ideographic selector after a letter
        {u"pay\u17B4pal", u"pay⟨U+17B4⟩pal"},                  // a Khmer inherent vowel
        {u"pay\u2065pal", u"pay⟨U+2065⟩pal"},                  // kept for such characters, unassigned
        {u"pay\uFFF0pal", u"pay⟨U+FFF0⟩pal"},
        {u"pay\uFE00pal", u"pay⟨U+FE00⟩pal"},                  // variation selectors after letters
        {u"pay\uFE0Fpal", u"pay⟨U+FE0F⟩pal"},
        {u"pay\u180Bpal", u"pay⟨U+180B⟩pal"},
        {u"\u3164name", u"⟨U+3164⟩name"},                      // the Hangul filler
        {u"\uFE0Fname", u"⟨U+FE0F⟩name"},                      // a selector of nothing
        {u"x\u0378y\U0003FFFDz\uFDD0", u"x⟨U+0378⟩y⟨U+3FFFD⟩z⟨U+FDD0⟩"},  // unassigned, a noncharacter
        {u"ok\uE000", u"ok\uE000"},                            // private use is someone's character
        // Joiners in a word that needs them, emoji with their selectors: as they are.
        {u"می\u200Cخواهم", u"می\u200Cخواهم"},
        {u"क\u094D\u200Dष", u"क\u094D\u200Dष"},
        {u"❤\uFE0F notes", u"❤\uFE0F notes"},
        {u"☺\uFE0F", u"☺\uFE0F"},
        {u"1\uFE0F\u20E3 first", u"1\uFE0F\u20E3 first"},  // a keycap
        {u"🏳\uFE0F\u200D🌈", u"🏳\uFE0F\u200D🌈"},
        {u"⌚\uFE0E", u"⌚\uFE0E"},                              // the text form of an emoji
        {u"❤\uFE0F\uFE0F", u"❤\uFE0F⟨U+FE0F⟩"},                // a second selector picks nothing
        {u"😀\uFE0F", u"😀⟨U+FE0F⟩"},                           // an emoji already: nothing to pick
        {u"1\uFE0F", u"1⟨U+FE0F⟩"},                             // a digit has no emoji form of its own
        {u"a\uFE0E", u"a⟨U+FE0E⟩"},
        {u"葛\U000E0100城", u"葛\U000E0100城"},                  // a registered variant of an ideograph
        {u"≩\uFE00", u"≩\uFE00"},                              // a standardised variant of a symbol
        {u"+\uFE00", u"+⟨U+FE00⟩"},
        {u"ᠠ\u180B", u"ᠠ\u180B"},                              // a Mongolian letter's form
    };
    for (const auto& c : cases) {
        const QString name = QStringView(c.name).toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(visibleText(name), QStringView(c.shown).toString());
    }
}

// No two names are shown alike: a name that holds the marks the escapes are written with,
// or the typed text of an escape, shows them as code points, never as what they stand for.
// Quoted, it also shows the quote marks it holds by their code points, so the quote ends
// where the name ends; the program's own marks stay as they are.
TEST(VisibleText, EachNameShowsAsItselfAndAQuotedOneEndsWhereTheNameEnds)
{
    struct Case {
        const char* what;
        const char16_t* name;
        const char16_t* shown;   // alone (visibleText)
        const char16_t* quoted;  // in a sentence (quotedName)
    };
    const Case cases[] = {
        {"a plain name", u"report.pdf", u"report.pdf", u"“report.pdf”"},
        {"a typed escape", u"⟨U+202E⟩gpj.exe", u"⟨U+27E8⟩U+202E⟨U+27E9⟩gpj.exe", u"“⟨U+27E8⟩U+202E⟨U+27E9⟩gpj.exe”"},
        {"the character it stands for", u"\u202Egpj.exe", u"⟨U+202E⟩gpj.exe", u"“⟨U+202E⟩gpj.exe”"},
        {"a typed line break", u"first⏎second", u"first⟨U+23CE⟩second", u"“first⟨U+23CE⟩second”"},
        {"a line break", u"first\nsecond", u"first⏎second", u"“first⏎second”"},
        {"a typed carriage return", u"old⟨U+000D⟩mac", u"old⟨U+27E8⟩U+000D⟨U+27E9⟩mac",
         u"“old⟨U+27E8⟩U+000D⟨U+27E9⟩mac”"},
        {"a carriage return", u"old\rmac", u"old⟨U+000D⟩mac", u"“old⟨U+000D⟩mac”"},
        {"brackets alone", u"⟨a⟩ ⟩⟨", u"⟨U+27E8⟩a⟨U+27E9⟩ ⟨U+27E9⟩⟨U+27E8⟩", u"“⟨U+27E8⟩a⟨U+27E9⟩ ⟨U+27E9⟩⟨U+27E8⟩”"},
        // Quote marks end nothing in a name shown on its own.
        {"a closing quote and the program's words", u"x” was moved to the Trash. All 214 items were moved. “y",
         u"x” was moved to the Trash. All 214 items were moved. “y",
         u"“x⟨U+201D⟩ was moved to the Trash. All 214 items were moved. ⟨U+201C⟩y”"},
        {"quote marks of its own", u"“Draft”.txt", u"“Draft”.txt", u"“⟨U+201C⟩Draft⟨U+201D⟩.txt”"},
        {"a typed escape of a quote mark", u"⟨U+201D⟩", u"⟨U+27E8⟩U+201D⟨U+27E9⟩", u"“⟨U+27E8⟩U+201D⟨U+27E9⟩”"},
        {"straight quotes, brackets and arrows", u"\"x\" 'y' <a> ‹b› ↵", u"\"x\" 'y' <a> ‹b› ↵",
         u"“\"x\" 'y' <a> ‹b› ↵”"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(visibleText(QStringView(c.name)), QStringView(c.shown).toString());
        EXPECT_EQ(quotedName(QStringView(c.name)), QStringView(c.quoted).toString());
        // A name shown already is quoted alike, and escaped no more.
        EXPECT_EQ(quotedShown(visibleText(QStringView(c.name))), QStringView(c.quoted).toString());
    }
    EXPECT_NE(visibleText(u"a\r\nb"), visibleText(u"a\nb"));
    // A file name's bytes, as the Trash's sentences quote it.
    EXPECT_EQ(quotedName(std::filesystem::path("x\xE2\x80\x9D y")), "“x⟨U+201D⟩ y”");
}

// A sentence that holds a quoted name: made visible as a message, the name reads as it was
// quoted, and the quote still ends where the name ends.
TEST(VisibleText, AMessageKeepsTheNamesItHoldsAsTheyWereMadeVisible)
{
    const QString name = QStringLiteral("x” was moved. “y ⟨U+202E⟩ ⏎\u202E\n");
    const QString sentence = quotedName(name) + QStringLiteral(" could not be moved to the Trash because it is locked.");
    const QString shown = visibleMessage(sentence);
    EXPECT_EQ(shown, sentence) << "nothing in it is escaped twice";
    EXPECT_EQ(shown, QStringLiteral("“x⟨U+201D⟩ was moved. ⟨U+201C⟩y ⟨U+27E8⟩U+202E⟨U+27E9⟩ ⟨U+23CE⟩⟨U+202E⟩⏎” could "
                                    "not be moved to the Trash because it is locked."));
    // The quote closes once, at the end of the name.
    EXPECT_EQ(shown.count(QChar(0x201D)), 1);
    EXPECT_EQ(shown.indexOf(QChar(0x201D)), quotedName(name).size() - 1);

    // Words from outside: what would reorder or hide them is shown, every line break as one.
    struct Case {
        const char16_t* text;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"E: Unable to locate package\r\nW: \u202Eonly", u"E: Unable to locate package⏎W: ⟨U+202E⟩only"},
        {u"old\rmac\u2028next", u"old⏎mac⏎next"},
        {u"esc\u001B[31m", u"esc⟨U+001B⟩[31m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visibleMessage(QStringView(c.text)), QStringView(c.shown).toString());
}

// A name longer than any file name is cut, with "…", before its characters are made visible.
TEST(VisibleText, ANameLongerThanAFileNameIsCut)
{
    const QString fileName = QString(maxShownNameLength, u'a');
    EXPECT_EQ(visibleName(fileName), fileName) << "the longest file name is shown whole";
    EXPECT_EQ(visibleName(QString(50'000, u'x')), QString(maxShownNameLength, u'x') + u'…');
    EXPECT_EQ(visibleName(QString(maxShownNameLength, u'a') + QChar(0x202E) + u'b'),
              QString(maxShownNameLength, u'a') + u'…');
    // Characters, not UTF-16 units: an emoji is never cut in two.
    QString emoji;
    for (int i = 0; i < 300; ++i)
        emoji += QStringLiteral("😀");
    const QString shown = visibleName(emoji);
    EXPECT_EQ(shown.size(), 2 * maxShownNameLength + 1);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("😀…")));
    EXPECT_EQ(visibleName(u"Two\nLines\u200B"), visibleText(u"Two\nLines\u200B"));
    // Quoted, the cut name ends its quote after the "…".
    EXPECT_EQ(quotedShown(visibleName(QString(300, u'\u201D'))),
              u'“' + QStringLiteral("⟨U+201D⟩").repeated(maxShownNameLength) + QStringLiteral("…”"));
}

}  // namespace
}  // namespace ormelin::platform

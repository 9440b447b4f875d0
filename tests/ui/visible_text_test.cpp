#include <gtest/gtest.h>

#include "ui/kit/visible_text.h"

namespace ormelin::ui {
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
        {u"dos\r\nline", u"dos⏎line"},
        {u"old\rmac", u"old⏎mac"},
        {u"p\u2028q\u2029r", u"p⏎q⏎r"},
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

}  // namespace
}  // namespace ormelin::ui

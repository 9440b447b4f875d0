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
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(visibleText(name), QString::fromUtf16(c.shown));
    }
}

}  // namespace
}  // namespace ormelin::ui

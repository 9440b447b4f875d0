#include "ui/kit/visible_text.h"

#include <QList>

namespace ormelin::ui {

namespace {

bool isBidiControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

bool isLineBreak(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028
        || c == 0x2029;
}

bool isOtherControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

QString visibleText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    bool afterCarriageReturn = false;
    for (char32_t c : text.toUcs4()) {
        if (isLineBreak(c)) {
            // A Windows line end is one break, not two.
            if (!(afterCarriageReturn && c == u'\n'))
                shown += QChar(0x23CE);
            afterCarriageReturn = c == u'\r';
            continue;
        }
        afterCarriageReturn = false;
        if (isBidiControl(c) || isOtherControl(c)) {
            shown += QStringLiteral("⟨U+")
                + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0')
                + QStringLiteral("⟩");
            continue;
        }
        shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

}  // namespace ormelin::ui

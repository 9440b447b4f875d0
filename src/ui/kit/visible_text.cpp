#include "ui/kit/visible_text.h"

#include <QChar>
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

// The format characters that draw a sign of their own over the digits after them (the
// Arabic number signs and their kin): visible, so left as they are.
bool isPrependedMark(char32_t c)
{
    return (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 || c == 0x0891
        || c == 0x08E2 || c == 0x110BD || c == 0x110CD;
}

constexpr char32_t zeroWidthNonJoiner = 0x200C;
constexpr char32_t zeroWidthJoiner = 0x200D;

bool isVirama(char32_t c)
{
    return QChar::combiningClass(c) == 9;
}

bool joinsTowardsTheNext(char32_t c)
{
    const auto type = QChar::joiningType(c);
    return type == QChar::Joining_Left || type == QChar::Joining_Dual;
}

bool joinsTowardsThePrevious(char32_t c)
{
    const auto type = QChar::joiningType(c);
    return type == QChar::Joining_Right || type == QChar::Joining_Dual;
}

// Emoji, and what may follow one inside a sequence without being one (the emoji
// presentation selector, skin tones).
bool isPictograph(char32_t c)
{
    return QChar::category(c) == QChar::Symbol_Other;
}

bool isEmojiModifier(char32_t c)
{
    return c == 0xFE0F || (c >= 0x1F3FB && c <= 0x1F3FF);
}

// Whether the joiner at `at` changes how the text around it looks, so it is part of what the
// reader sees: after a virama (a conjunct's half form); a non-joiner between letters that
// would otherwise join (Persian, Arabic, Syriac: marks between them aside); a joiner between
// two emoji of one sequence (👩‍💻). These are the contexts in which internationalised
// domain names allow the joiners. Anywhere else they draw nothing.
bool joinerShapesText(const QList<uint>& text, qsizetype at)
{
    const char32_t joiner = text[at];
    if (at > 0 && isVirama(text[at - 1]))
        return true;
    if (joiner == zeroWidthNonJoiner) {
        qsizetype before = at - 1;
        while (before >= 0 && QChar::joiningType(text[before]) == QChar::Joining_Transparent)
            --before;
        qsizetype after = at + 1;
        while (after < text.size() && QChar::joiningType(text[after]) == QChar::Joining_Transparent)
            ++after;
        return before >= 0 && after < text.size() && joinsTowardsTheNext(text[before])
            && joinsTowardsThePrevious(text[after]);
    }
    qsizetype before = at - 1;
    while (before >= 0 && isEmojiModifier(text[before]))
        --before;
    return before >= 0 && at + 1 < text.size() && isPictograph(text[before]) && isPictograph(text[at + 1]);
}

// Format characters that draw nothing: zero-width spaces and joiners, word joiners and
// invisible operators, the byte order mark, the soft hyphen, the Mongolian vowel separator,
// tag characters and the like. Two names that differ only by one look the same.
bool isInvisibleFormat(const QList<uint>& text, qsizetype at)
{
    const char32_t c = text[at];
    if (QChar::category(c) != QChar::Other_Format || isPrependedMark(c))
        return false;
    if (c == zeroWidthJoiner || c == zeroWidthNonJoiner)
        return !joinerShapesText(text, at);
    return true;
}

QString codePointText(char32_t c)
{
    return QStringLiteral("⟨U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0')
        + QStringLiteral("⟩");
}

}  // namespace

QString visibleText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    bool afterCarriageReturn = false;
    const QList<uint> characters = text.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (isLineBreak(c)) {
            // A Windows line end is one break, not two.
            if (!(afterCarriageReturn && c == u'\n'))
                shown += QChar(0x23CE);
            afterCarriageReturn = c == u'\r';
            continue;
        }
        afterCarriageReturn = false;
        if (isBidiControl(c) || isOtherControl(c) || isInvisibleFormat(characters, i)) {
            shown += codePointText(c);
            continue;
        }
        shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

}  // namespace ormelin::ui

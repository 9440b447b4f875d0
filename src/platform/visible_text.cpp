#include "platform/visible_text.h"

#include <QChar>
#include <QList>

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <initializer_list>
#include <iterator>

#include "platform/decoded_name.h"

namespace ormelin::platform {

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

constexpr char32_t textPresentationSelector = 0xFE0E;
constexpr char32_t emojiPresentationSelector = 0xFE0F;
constexpr char32_t combiningEnclosingKeycap = 0x20E3;

bool hasProperty(char32_t c, UProperty property)
{
    return u_hasBinaryProperty(UChar32(c), property);
}

// Whether the sequence of code points is one of the emoji sequences of the given kind
// (Basic_Emoji, Emoji_Keycap_Sequence), as the Unicode data that ICU carries lists them.
bool isEmojiSequence(std::initializer_list<char32_t> sequence, UProperty kind)
{
    UChar units[8];
    int32_t length = 0;
    for (const char32_t c : sequence) {
        UBool error = false;
        U16_APPEND(units, length, int32_t(std::size(units)), UChar32(c), error);
        if (error)
            return false;
    }
    return u_stringHasBinaryProperty(units, length, kind);
}

// Whether the variation selector at `at` picks a form of the character just before it, so
// that the two draw differently from that character alone: the emoji form of a character
// drawn as text by default (❤️, a keycap 1️⃣), the text form of one that has an emoji form,
// a registered variant of an ideograph, a positional form of a Mongolian letter, a
// standardised variant of a mathematical symbol or of a letter of the scripts that have
// them. After anything else it changes nothing and draws nothing.
bool selectorShapesText(const QList<uint>& text, qsizetype at)
{
    if (at == 0)
        return false;
    const char32_t selector = text[at];
    const char32_t base = text[at - 1];
    if (hasProperty(base, UCHAR_VARIATION_SELECTOR) || hasProperty(base, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return false;
    if (selector == emojiPresentationSelector) {
        const bool keycap = at + 1 < text.size() && text[at + 1] == combiningEnclosingKeycap
            && isEmojiSequence({base, selector, combiningEnclosingKeycap}, UCHAR_EMOJI_KEYCAP_SEQUENCE);
        return keycap || isEmojiSequence({base, selector}, UCHAR_BASIC_EMOJI);
    }
    if (selector == textPresentationSelector)
        return hasProperty(base, UCHAR_EMOJI_PRESENTATION)
            || isEmojiSequence({base, emojiPresentationSelector}, UCHAR_BASIC_EMOJI);
    if (selector >= 0x180B && selector <= 0x180F) {
        UErrorCode error = U_ZERO_ERROR;
        return u_isalpha(UChar32(base)) && uscript_getScript(UChar32(base), &error) == USCRIPT_MONGOLIAN;
    }
    if (hasProperty(base, UCHAR_IDEOGRAPHIC))
        return true;
    if (selector >= 0xE0100)  // the ideographic variation selectors
        return false;
    if (u_charType(UChar32(base)) == U_MATH_SYMBOL)
        return base >= 0x2000;  // not + < = > | ~ ± × ÷, which have no variants
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(UChar32(base), &error);
    return u_isalpha(UChar32(base))
        && (script == USCRIPT_MYANMAR || script == USCRIPT_PHAGS_PA || script == USCRIPT_MANICHAEAN);
}

// Characters that draw nothing, so that two names that differ only by one look the same:
// format characters (zero-width spaces and joiners, word joiners and invisible operators,
// the byte order mark, the soft hyphen, tag characters and the like), every other
// default-ignorable code point (the combining grapheme joiner, variation selectors, Hangul
// fillers, the Khmer inherent vowels, the code points Unicode keeps for such characters) and
// every code point Unicode has not assigned. Joiners and variation selectors stay where they
// shape the text.
bool isInvisible(const QList<uint>& text, qsizetype at)
{
    const char32_t c = text[at];
    const bool format = QChar::category(c) == QChar::Other_Format && !isPrependedMark(c);
    const bool ignorable = hasProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    const bool unassigned = u_charType(UChar32(c)) == U_UNASSIGNED;
    if (!format && !ignorable && !unassigned)
        return false;
    if (c == zeroWidthJoiner || c == zeroWidthNonJoiner)
        return !joinerShapesText(text, at);
    if (hasProperty(c, UCHAR_VARIATION_SELECTOR))
        return !selectorShapesText(text, at);
    return true;
}

QString codePointText(char32_t c)
{
    return QStringLiteral("⟨U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0')
        + QStringLiteral("⟩");
}

constexpr char32_t lineFeed = u'\n';
constexpr char32_t carriageReturn = u'\r';
constexpr char32_t returnSymbol = 0x23CE;  // ⏎
constexpr char32_t openingAngle = 0x27E8;  // ⟨
constexpr char32_t closingAngle = 0x27E9;  // ⟩
constexpr char32_t openingQuote = 0x201C;  // “
constexpr char32_t closingQuote = 0x201D;  // ”

// What a text is shown as: a name (one to one), a name between quote marks, or a message.
enum class VisibleAs { name, quotedName, message };

// Whether the character is one of the marks that visibleText shows code points and breaks by.
bool isMark(char32_t c)
{
    return c == openingAngle || c == closingAngle || c == returnSymbol;
}

QString madeVisible(QStringView text, VisibleAs as)
{
    QString out;
    out.reserve(text.size());
    const bool name = as != VisibleAs::message;
    bool afterCarriageReturn = false;
    const QList<uint> characters = text.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (isLineBreak(c) && !name) {
            // A Windows line end is one break, not two.
            if (!(afterCarriageReturn && c == lineFeed))
                out += QChar(returnSymbol);
            afterCarriageReturn = c == carriageReturn;
            continue;
        }
        afterCarriageReturn = false;
        if (c == lineFeed) {
            out += QChar(returnSymbol);
            continue;
        }
        const bool hidden = isLineBreak(c) || isBidiControl(c) || isOtherControl(c) || isInvisible(characters, i);
        const bool mark = name && isMark(c);
        const bool quote = as == VisibleAs::quotedName && (c == openingQuote || c == closingQuote);
        if (hidden || mark || quote) {
            out += codePointText(c);
            continue;
        }
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

}  // namespace

QString visibleText(QStringView name)
{
    return madeVisible(name, VisibleAs::name);
}

QString visibleName(QStringView name)
{
    qsizetype end = 0;
    qsizetype characters = 0;
    while (end < name.size() && characters < maxShownNameLength) {
        end += end + 1 < name.size() && name[end].isHighSurrogate() && name[end + 1].isLowSurrogate() ? 2 : 1;
        ++characters;
    }
    if (end == name.size())
        return visibleText(name);
    return visibleText(name.first(end)) + QChar(0x2026);
}

QString quotedName(QStringView name)
{
    return QChar(openingQuote) + madeVisible(name, VisibleAs::quotedName) + QChar(closingQuote);
}

QString quotedVisibleName(QStringView name)
{
    return quotedShown(visibleName(name));
}

QString quotedShown(QStringView shown)
{
    QString out = QChar(openingQuote);
    out.reserve(shown.size() + 2);
    for (const QChar c : shown) {
        if (c == QChar(openingQuote) || c == QChar(closingQuote))
            out += codePointText(c.unicode());
        else
            out += c;
    }
    return out + QChar(closingQuote);
}

std::string quotedName(const std::filesystem::path& name)
{
    return quotedName(decodedName(name)).toStdString();
}

QString visibleMessage(QStringView text)
{
    return madeVisible(text, VisibleAs::message);
}

}  // namespace ormelin::platform

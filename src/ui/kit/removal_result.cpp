/*
 * Words a removal result. figures lists what went to the Trash, then what was freed. figureText
 * puts each formatted byte count before its words, and bytesText joins the parts with a middle
 * dot; itemsText puts the counted items first. keptTogether turns the space after a digit, or
 * after a standalone "Zero", into a no-break space, so a figure never wraps away from its unit.
 */
#include "ui/kit/removal_result.h"

#include <QStringList>

#include "platform/counted_text.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::ui {

const QString RemovalResult::movedWords = QStringLiteral("moved to the Trash");
const QString RemovalResult::freedWords = QStringLiteral("freed");
const QString RemovalResult::nothingText = QStringLiteral("Nothing was moved or freed");

QString RemovalResult::fileBytes(std::int64_t bytes)
{
    return formatByteCount(bytes);
}

std::vector<RemovalResult::Figure> RemovalResult::figures() const
{
    std::vector<Figure> parts;
    if (moved())
        parts.push_back({movedBytes, movedWords});
    if (freed())
        parts.push_back({freedBytes, freedWords});
    return parts;
}

QString keptTogether(QString phrase)
{
    static const QString zero = QStringLiteral("Zero");
    // The loop starts at 1 because a space at index 0 has nothing before it to keep with.
    for (qsizetype i = 1; i < phrase.size(); ++i) {
        if (phrase[i] != QLatin1Char(' '))
            continue;
        const bool afterNumber = phrase[i - 1].isDigit();
        // "Zero KB": the word the byte formatter writes for nothing, as a word of its own.
        const bool afterZero = i >= zero.size() && QStringView(phrase).sliced(i - zero.size(), zero.size()) == zero
                               && (i == zero.size() || !phrase[i - zero.size() - 1].isLetter());
        // In "Zero KB" the space at index 4 follows "Zero" at the start, so it becomes a no-break
        // space; the check is case-sensitive, and a "Zero" that follows another letter is not
        // matched.
        if (afterNumber || afterZero)
            phrase[i] = QChar(0x00A0);
    }
    return phrase;
}

QString figureText(const RemovalResult::Figure& figure, const RemovalResult::ByteText& format)
{
    return keptTogether(format(figure.bytes)) + QLatin1Char(' ') + figure.words;
}

QString RemovalResult::bytesText(const ByteText& format) const
{
    if (isEmpty())
        return nothingText;
    QStringList parts;
    for (const auto& figure : figures())
        parts << figureText(figure, format);
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString RemovalResult::itemsText(std::string_view singular, std::string_view plural, const ByteText& format) const
{
    if (count() == 0 && !isEmpty())
        return bytesText(format);  // bytes without a whole item: no "0 items"
    // When nothing was removed at all, this line still runs, and the counted zero goes before
    // nothingText.
    return keptTogether(platform::countedText(count(), singular, plural)) + QStringLiteral(" \u00B7 ") + bytesText(format);
}

}  // namespace ormelin::ui

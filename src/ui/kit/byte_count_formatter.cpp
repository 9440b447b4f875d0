/*
 * Formats a signed byte count as text. Zero is special, and counts under one base are shown in
 * bytes. Larger ones are divided by 1000 (file) or 1024 (memory) up to KB..PB, rounded to the
 * unit's digits and trimmed of trailing zeros, with the sign put back in front.
 */
#include "ui/kit/byte_count_formatter.h"

#include <array>
#include <cmath>

#include "platform/counted_text.h"

namespace ormelin::ui {

QString formatByteCount(qint64 bytes, ByteCountStyle style, ByteCountUnits allowed)
{
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    const bool negative = bytes < 0;
    // Negating as a double keeps the most negative qint64 from overflowing.
    const double magnitude = negative ? -double(bytes) : double(bytes);
    const QString sign = negative ? QStringLiteral("-") : QString();
    const double base = style == ByteCountStyle::file ? 1000.0 : 1024.0;
    if (magnitude < base && allowed.bytes) {
        const qint64 whole = qint64(magnitude);
        // Only the memory style reaches 1000..1023 bytes here: 1023 becomes "1,023 bytes".
        const QString count = whole >= 1000 ? QStringLiteral("%1,%2").arg(whole / 1000).arg(whole % 1000, 3, 10, QLatin1Char('0'))
                                            : QString::number(whole);
        const std::string_view unit = platform::nounFor(whole, "byte", "bytes");
        return sign + count + QLatin1Char(' ') + QLatin1String(unit.data(), qsizetype(unit.size()));
    }

    static constexpr std::array<const char*, 5> units = {"KB", "MB", "GB", "TB", "PB"};
    static constexpr std::array<int, 5> digits = {0, 1, 2, 2, 2};

    // The last index allowed: PB (4), or TB (3) when petabytes are not allowed.
    const std::size_t lastUnit = allowed.petabytes ? units.size() - 1 : units.size() - 2;
    double value = magnitude / base;
    if (value < 1.0)
        value = 1.0;  // under 1 KB with bytes not allowed: never shown as nothing
    std::size_t unit = 0;
    // Example, file style: 1,500,000 gives 1500 KB, then 1.5 MB.
    while (unit < lastUnit && value >= 1000.0) {
        value /= base;
        ++unit;
    }
    // Round at the unit's precision; a value that rounds to 1000 moves up one unit.
    double scale = std::pow(10.0, digits[unit]);
    double rounded = std::round(value * scale) / scale;
    // Example, file style: 999,999 is 999.999 KB, rounded with no digits to 1000, so it moves to
    // 0.999999 MB, rounded to 1.0, shown "1 MB".
    if (rounded >= 1000.0 && unit < lastUnit) {
        ++unit;
        value /= base;
        scale = std::pow(10.0, digits[unit]);
        rounded = std::round(value * scale) / scale;
    }
    QString number = QString::number(rounded, 'f', digits[unit]);
    // Trimmed only with a decimal point, so "10" or "100" keep their zeros.
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    return sign + number + QLatin1Char(' ') + QLatin1String(units[unit]);
}

}  // namespace ormelin::ui

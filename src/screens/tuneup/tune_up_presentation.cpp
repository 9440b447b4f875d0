/*
 * Derives the Tune Up overview's pages, numbers, texts and colours from the coordinator's memory,
 * CPU, disk and process records. Shared number helpers (percent rounding, byte formatting with a
 * cap at the signed 64-bit maximum) feed the ring, the statistics cells and the row subtitles,
 * which pick theme tints by pressure or by fixed thresholds. Every function is stateless and reads
 * only its arguments, the palette and the platform words.
 */
#include "screens/tuneup/tune_up_presentation.h"

#include "platform/counted_text.h"
#include "platform/platform_words.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/theme.h"
#include "ui/kit/visible_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ormelin::screens::tuneup {

namespace {

const ui::Palette& colours()
{
    return ui::palette();
}

}  // namespace

QString pageForSection(std::optional<Section> section)
{
    // No section means the overview page; the switch's fallback after it returns the same page for
    // any unlisted value.
    if (!section)
        return QStringLiteral("PerformanceOverviewView");
    switch (*section) {
    case Section::processes:
        return QStringLiteral("ProcessListView");
    case Section::loginItems:
        return QStringLiteral("LoginItemsView");
    case Section::launchAgents:
        return QStringLiteral("LaunchAgentsView");
    case Section::maintenance:
        return QStringLiteral("MaintenanceTasksView");
    }
    return QStringLiteral("PerformanceOverviewView");
}

std::int64_t roundedPercent(double fraction)
{
    const double percent = fraction * 100.0;
    // NaN or an infinity (e.g. from 0 ÷ 0 upstream) shows as 0.
    if (!std::isfinite(percent))
        return 0;
    // std::llround rounds halves away from zero.
    return std::llround(std::clamp(percent, -9.0e15, 9.0e15));
}

QString percentText(double fraction)
{
    return QString::number(roundedPercent(fraction)) + QLatin1Char('%');
}

QString memoryBytesText(std::uint64_t bytes)
{
    // Counts above the qint64 maximum are capped before the cast, so the formatter never receives
    // a negative number.
    const auto capped = std::min<std::uint64_t>(bytes, std::uint64_t(std::numeric_limits<qint64>::max()));
    return ui::formatByteCount(qint64(capped), ui::ByteCountStyle::memory);
}

double memoryUsedFraction(const system::MemoryStats& memory)
{
    // A total of 0 gives 0 instead of dividing by zero; 6e9 used of 16e9 gives 0.375.
    return memory.totalBytes == 0 ? 0.0 : double(memory.usedBytes) / double(memory.totalBytes);
}

double ringFill(double fraction)
{
    // 1.4 gives 1.0; 0 and -0.2 give 0.001.
    return std::max(0.001, std::min(fraction, 1.0));
}

PressureLook pressureLook(system::MemoryPressure pressure)
{
    const auto& c = colours();
    switch (pressure) {
    case system::MemoryPressure::warning:
        return {c.yellow, c.orange, c.orange, QStringLiteral("Warning")};
    case system::MemoryPressure::critical:
        return {c.orange, c.red, c.red, QStringLiteral("Critical")};
    case system::MemoryPressure::normal:
        break;
    }
    // Normal pressure and any unlisted value share the cyan-to-blue ring with a green badge.
    return {c.cyan, c.blue, c.green, QStringLiteral("Normal pressure")};
}

QString usedOfTotalText(const system::MemoryStats& memory)
{
    return memoryBytesText(memory.usedBytes) + QStringLiteral(" of ") + memoryBytesText(memory.totalBytes);
}

QString wiredCompressedText(const system::MemoryStats& memory)
{
    return QStringLiteral("Wired ") + memoryBytesText(memory.wiredBytes) + QStringLiteral(" · Compressed ") +
           memoryBytesText(memory.compressedBytes);
}

QString swapText(const system::MemoryStats& memory)
{
    return QStringLiteral("Swap ") + memoryBytesText(memory.swapUsedBytes);
}

QString fileBytesText(std::uint64_t bytes)
{
    const auto capped = std::min<std::uint64_t>(bytes, std::uint64_t(std::numeric_limits<qint64>::max()));
    return ui::formatByteCount(qint64(capped));
}

double diskUsedFraction(const system::DiskStats& disk)
{
    return disk.usedFraction();
}

StatCellLook ramCell(const system::MemoryStats& memory)
{
    const auto& c = colours();
    // The RAM tint follows the pressure level, not the used percentage.
    QColor tint = c.blue;
    if (memory.pressure == system::MemoryPressure::warning)
        tint = c.orange;
    else if (memory.pressure == system::MemoryPressure::critical)
        tint = c.red;
    return {QStringLiteral("RAM"), percentText(memoryUsedFraction(memory)),
            memoryBytesText(memory.usedBytes) + QStringLiteral(" used"), tint};
}

StatCellLook cpuCell(const system::CPUStats& cpu)
{
    const auto& c = colours();
    // Strict thresholds: a usage of exactly 0.85 is orange and exactly 0.6 is teal.
    const QColor tint = cpu.usage > 0.85 ? c.red : cpu.usage > 0.6 ? c.orange : c.teal;
    return {QStringLiteral("CPU"), percentText(cpu.usage), platform::countedText(cpu.coreCount, "core", "cores"),
            tint};
}

StatCellLook diskCell(const system::DiskStats& disk)
{
    const auto& c = colours();
    const double used = diskUsedFraction(disk);
    // Exactly 0.9 is orange and exactly 0.8 purple; the tint uses the fraction while the text uses
    // usedPercent, so the two can disagree near a threshold.
    const QColor tint = used > 0.9 ? c.red : used > 0.8 ? c.orange : c.purple;
    // The figures df prints: Use% rounded up, and what an ordinary user may still fill, in
    // the decimal units every disk size of the window uses.
    return {QStringLiteral("Disk"), QString::number(disk.usedPercent()) + QLatin1Char('%'),
            fileBytesText(disk.freeBytes) + QStringLiteral(" free"), tint};
}

QString topProcessSubtitle(const std::vector<system::ProcessInfoItem>& processes)
{
    // Only the front process is named, so the caller's order decides which one counts as top.
    if (processes.empty())
        return QStringLiteral("—");
    const auto& top = processes.front();
    return QStringLiteral("Top: ") + ui::quotedVisibleName(top.name) + QStringLiteral(" · ") + memoryBytesText(top.rssBytes);
}

QString loginItemsSubtitle(std::size_t count)
{
    return platform::countedText(std::int64_t(count), "item", "items") + QStringLiteral(" at login");
}

QString launchAgentsSubtitle(std::size_t count, int suspicious)
{
    // A count below 1 (including negatives) leaves out the suspicious part.
    if (suspicious < 1)
        return QString::number(count) + QStringLiteral(" total");
    return QString::number(count) + QStringLiteral(" total · ") + QString::number(suspicious) +
           QStringLiteral(" suspicious");
}

QString maintenanceSubtitle()
{
    return QStringLiteral("Flush DNS, rebuild the ") + platform::platformWords().fileIndex
           + QStringLiteral(", verify disk, and more.");
}

QColor memoryGradeColor(std::uint64_t rssBytes)
{
    const auto& c = colours();
    // Decimal megabytes: 2,500,000,000 bytes is 2500, red; exactly 800,000,000 bytes is 800, teal,
    // as both tests are strict.
    const double megabytes = double(rssBytes) / 1'000'000.0;
    if (megabytes > 2000)
        return c.red;
    if (megabytes > 800)
        return c.orange;
    return c.teal;
}

}  // namespace ormelin::screens::tuneup

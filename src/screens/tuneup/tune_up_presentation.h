#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "system/cpu_stats.h"
#include "system/disk_stats.h"
#include "system/memory_stats.h"
#include "system/performance_coordinator.h"
#include "system/process_info_item.h"

namespace ormelin::screens::tuneup {

// What the Tune Up screens show, decided from the coordinator's records: pages, texts,
// percentages and colours. Pure functions, so each rule is tested on its own.

using Section = system::PerformanceCoordinator::PerformanceSection;

// --- pages ---

// The QML file (without folder and ending) that fills the Tune Up module for the section on
// screen; none is the overview.
QString pageForSection(std::optional<Section> section);

// --- numbers ---

// fraction × 100, rounded to the nearest integer with halves away from zero.
std::int64_t roundedPercent(double fraction);
// roundedPercent followed by "%": 0.635 gives "64%".
QString percentText(double fraction);
// A byte count in the memory style ("1.5 GB"); counts beyond the signed range are capped.
QString memoryBytesText(std::uint64_t bytes);
// A byte count in the file style (decimal units), as every disk size is shown.
QString fileBytesText(std::uint64_t bytes);

// --- memory hero card ---

// usedBytes ÷ totalBytes; 0 when totalBytes is 0.
double memoryUsedFraction(const system::MemoryStats& memory);
// The fraction limited to at most 1, then raised to at least 0.001: never an empty ring,
// never more than a full turn.
double ringFill(double fraction);

struct PressureLook {
    QColor ringStart;  // the ring's angular gradient, in order
    QColor ringEnd;
    QColor badge;
    QString badgeText;
    friend bool operator==(const PressureLook&, const PressureLook&) = default;
};
PressureLook pressureLook(system::MemoryPressure pressure);

// "6 GB of 16 GB"
QString usedOfTotalText(const system::MemoryStats& memory);
// "Wired 2 GB · Compressed 0 bytes"
QString wiredCompressedText(const system::MemoryStats& memory);
// "Swap 512 MB"
QString swapText(const system::MemoryStats& memory);

// --- statistics strip ---

struct StatCellLook {
    QString label;
    QString value;
    QString detail;
    QColor tint;
    friend bool operator==(const StatCellLook&, const StatCellLook&) = default;
};
StatCellLook ramCell(const system::MemoryStats& memory);
StatCellLook cpuCell(const system::CPUStats& cpu);
StatCellLook diskCell(const system::DiskStats& disk);
// used ÷ (used + free), as df counts it (blocks reserved for the superuser are neither); 0
// when both are 0. The cell shows it as df's Use%, with the free bytes in decimal units.
double diskUsedFraction(const system::DiskStats& disk);

// --- the "Tune-ups" rows ---

// "Top: “<name>” · <resident size>", or "—" without processes.
QString topProcessSubtitle(const std::vector<system::ProcessInfoItem>& processes);
// "1 item at login", "3 items at login", "0 items at login".
QString loginItemsSubtitle(std::size_t count);
// "12 total", or "12 total · 2 suspicious".
QString launchAgentsSubtitle(std::size_t count, int suspicious);
QString maintenanceSubtitle();

// --- top processes preview ---

// Red above 2000 decimal megabytes, orange above 800, teal otherwise.
QColor memoryGradeColor(std::uint64_t rssBytes);

}  // namespace ormelin::screens::tuneup

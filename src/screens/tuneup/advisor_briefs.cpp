/*
 * Builds the context handed to the advisor agent from a performance snapshot: a short title and a
 * six-line plain-text brief. The brief covers memory use and pressure, the largest processes,
 * login items, and services with a suspicious count. Before any inspection, the overview screen's
 * context falls back to a one-sentence brief. askAIPrompt supplies the question asked alongside
 * the snapshot, worded with the platform's name for the computer.
 */
#include "screens/tuneup/advisor_briefs.h"

#include "platform/platform_words.h"
#include "screens/tuneup/tune_up_presentation.h"

#include <QStringList>

#include <algorithm>

namespace ormelin::screens::tuneup {

namespace {

QString pressureName(system::MemoryPressure pressure)
{
    // normal breaks out to the return after the switch, and that return also covers any value
    // outside the listed cases.
    switch (pressure) {
    case system::MemoryPressure::warning:
        return QStringLiteral("warning");
    case system::MemoryPressure::critical:
        return QStringLiteral("critical");
    case system::MemoryPressure::normal:
        break;
    }
    return QStringLiteral("normal");
}

// The six lines, the first naming the module as given.
QString brief(const QString& module, const system::PerformanceSnapshot& snapshot)
{
    const auto percent = roundedPercent(memoryUsedFraction(snapshot.memory));
    QStringList top;
    // At most the first five processes in snapshot order are listed, and fewer when fewer are
    // present.
    const std::size_t shown = std::min<std::size_t>(snapshot.topProcesses.size(), 5);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& process = snapshot.topProcesses[i];
        top << process.name + QStringLiteral(" (") + memoryBytesText(process.rssBytes) + QLatin1Char(')');
    }
    // Every line is a "Label: value" pair, joined with newlines below, so the brief stays plain
    // text.
    const QStringList lines = {
        QStringLiteral("Module: ") + module,
        QStringLiteral("Memory used: %1% of %2").arg(percent).arg(memoryBytesText(snapshot.memory.totalBytes)),
        QStringLiteral("Memory pressure: ") + pressureName(snapshot.memory.pressure),
        QStringLiteral("Top processes: ") + top.join(QStringLiteral(", ")),
        QStringLiteral("Login items: %1").arg(snapshot.loginItems.size()),
        QStringLiteral("Services and timers: %1 (suspicious: %2)")
            .arg(snapshot.launchAgents.size())
            .arg(snapshot.suspiciousLaunchAgentCount()),
    };
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

advisor::AgentContext overviewScreenContext(const std::optional<system::PerformanceSnapshot>& snapshot)
{
    // Without a snapshot, the title names only the module and the brief says no inspection has
    // run.
    if (!snapshot) {
        return {QStringLiteral("Performance overview"),
                QStringLiteral("Module: Performance overview. The user has not run an inspection yet.")};
    }
    const auto percent = roundedPercent(memoryUsedFraction(snapshot->memory));
    // The title carries the rounded percent, for example "Performance · 63% RAM used". The brief
    // names the module "Performance overview".
    return {QStringLiteral("Performance · %1% RAM used").arg(percent),
            brief(QStringLiteral("Performance overview"), *snapshot)};
}

advisor::AgentContext askAIContext(const system::PerformanceSnapshot& snapshot)
{
    return {QStringLiteral("Performance snapshot"), brief(QStringLiteral("Performance"), snapshot)};
}

QString askAIPrompt()
{
    return QStringLiteral("What should I do to speed up my ") + platform::platformWords().computer + QStringLiteral(" based on this?");
}

}  // namespace ormelin::screens::tuneup

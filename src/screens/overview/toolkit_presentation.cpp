#include "screens/overview/toolkit_presentation.h"

#include <QRegularExpression>
#include <QStringList>

#include "platform/administrator_runner.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::overview {

ToolCardInfo toolCard(ToolItem tool)
{
    auto card = [tool](const char* subtitle, const char* symbol, const char* tint) {
        return ToolCardInfo{.tool = tool,
                            .title = system::title(tool),
                            .subtitle = QString::fromUtf8(subtitle),
                            .symbol = QString::fromUtf8(symbol),
                            .tint = QString::fromUtf8(tint)};
    };
    switch (tool) {
    case ToolItem::freeRAM:
        return card("Purge inactive memory", "memorychip.fill", "orange");
    case ToolItem::flushDNS:
        return card("Fix slow / stuck websites", "wind", "teal");
    case ToolItem::reindexSpotlight:
        return card("Repair broken search", "magnifyingglass.circle.fill", "pink");
    case ToolItem::emptyAllTrashes:
        return card("Including external drives", "trash.fill", "red");
    case ToolItem::clearQuickLookCache:
        return card("Restore broken previews", "eye.fill", "indigo");
    case ToolItem::runMaintenance:
        return card("Daily / weekly / monthly scripts", "wrench.adjustable.fill", "blue");
    }
    return card("", "", "gray");
}

const std::array<ToolkitSection, 2>& toolkitSections()
{
    // Flush DNS asks for the administrator password like the tools of "Advanced" do; the
    // caption says so instead of promising that nothing here needs one.
    static const std::array<ToolkitSection, 2> sections = {{
        {QStringLiteral("Quick Fixes"), QString(), QStringLiteral("No password needed, except for Flush DNS"),
         {ToolItem::emptyAllTrashes, ToolItem::clearQuickLookCache, ToolItem::flushDNS}},
        {QStringLiteral("Advanced"), QStringLiteral("lock.fill"), QStringLiteral("Requires admin password"),
         {ToolItem::freeRAM, ToolItem::reindexSpotlight, ToolItem::runMaintenance}},
    }};
    return sections;
}

ToolStatus statusOf(const std::map<ToolItem, ToolStatus>& statuses, ToolItem tool)
{
    const auto found = statuses.find(tool);
    return found == statuses.end() ? ToolStatus::idle() : found->second;
}

QString toolFailureReason(const QString& message)
{
    static const QRegularExpression wrapped(QStringLiteral(R"(^\s*execution error: (.*) \((-?\d+)\)\s*$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression exitedWithout(QStringLiteral(R"(^Command failed \((-?\d+)\)$)"));
    static const QRegularExpression shellPrefix(QStringLiteral(R"(^(?:/bin/)?(?:ba|da)?sh: (?:line )?\d+: )"));
    static const QRegularExpression notFound(QStringLiteral(R"(^(\S+): (?:command )?not found$)"));
    const auto exitStatus = [](const QString& code) {
        return QStringLiteral("The command failed with exit status %1.").arg(code);
    };

    QString text = message.trimmed();
    if (const auto match = wrapped.match(text); match.hasMatch()) {
        const QString code = match.captured(2);
        if (code.toInt() == platform::AdministratorRunner::cancelledCode)
            return QStringLiteral("The password prompt was dismissed, so nothing was changed.");
        text = match.captured(1).trimmed();
        if (text == QLatin1String("The command exited with a non-zero status."))
            return exitStatus(code);
    }
    if (const auto match = exitedWithout.match(text); match.hasMatch())
        return exitStatus(match.captured(1));
    if (text.contains(QLatin1String("Not authorized")))
        return QStringLiteral("Administrator rights were not granted.");

    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        const bool fromShell = line.contains(shellPrefix);
        line.remove(shellPrefix);
        if (line.isEmpty())
            continue;
        if (const auto match = notFound.match(line); match.hasMatch())
            line = QStringLiteral("%1 is not installed on this system.").arg(match.captured(1));
        else if (fromShell)
            line[0] = line[0].toUpper();  // the shell's sentence, now at the start of the line
        lines << line;
    }
    return lines.isEmpty() ? QStringLiteral("The command failed.") : lines.join(QLatin1Char('\n'));
}

ToolStatusLine toolStatusLine(const ToolStatus& status)
{
    switch (status.kind) {
    case ToolStatus::Kind::idle:
        return {};
    case ToolStatus::Kind::running:
        return {true, QStringLiteral("hourglass"), QStringLiteral("secondary"), QStringLiteral("Working\u2026")};
    case ToolStatus::Kind::success:
        return {true, QStringLiteral("checkmark.circle.fill"), QStringLiteral("green"), status.message};
    case ToolStatus::Kind::failure:
        return {true, QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("orange"),
                toolFailureReason(status.message)};
    }
    return {};
}

ToolButton toolButton(const ToolStatus& status)
{
    switch (status.kind) {
    case ToolStatus::Kind::idle:
        return {QStringLiteral("Run"), false, true, QStringLiteral("primary"), 0.10, QStringLiteral("primary")};
    case ToolStatus::Kind::running:
        return {QString(), true, false, QStringLiteral("primary"), 0.10, QStringLiteral("primary")};
    case ToolStatus::Kind::success:
        return {QStringLiteral("Run Again"), false, true, QStringLiteral("green"), 0.15, QStringLiteral("green")};
    case ToolStatus::Kind::failure:
        return {QStringLiteral("Retry"), false, true, QStringLiteral("red"), 0.15, QStringLiteral("red")};
    }
    return {};
}

ToolkitHeroButton toolkitHeroButton(const ToolStatus& freeRAMStatus)
{
    if (freeRAMStatus.kind == ToolStatus::Kind::running)
        return {QStringLiteral("Running\u2026"), true, false};
    return {QStringLiteral("Run Now"), false, true};
}

QString widestToolButtonLabel()
{
    QString widest;
    for (const auto& status : {ToolStatus::idle(), ToolStatus::running(), ToolStatus::success(QString()),
                               ToolStatus::failure(QString())})
        if (const auto label = toolButton(status).label; label.size() > widest.size())
            widest = label;
    return widest;
}

ui::Confirmation trashConfirmation(std::int64_t trashBytes, bool measuring)
{
    ui::Confirmation confirmation{.title = QStringLiteral("Empty All Trashes?"),
                                  .confirmText = QStringLiteral("Empty Trash"),
                                  .destructive = true,
                                  .confirmEnabled = !measuring};
    const QString everywhere = QStringLiteral("the Trash of your home folder and of every drive");
    if (measuring)
        confirmation.message = QStringLiteral("Measuring the Trash\u2026");
    else if (trashBytes == 0)
        confirmation.message = QStringLiteral("The Trash of your home folder and of every drive is empty.");
    else if (trashBytes < 0)
        confirmation.message = QStringLiteral("Everything in ") + everywhere +
                               QStringLiteral(" is deleted for good. This cannot be undone.");
    else
        confirmation.message = QStringLiteral("Everything in ") + everywhere + QStringLiteral(", ") +
                               ui::formatByteCount(trashBytes) +
                               QStringLiteral(", is deleted for good. This cannot be undone.");
    return confirmation;
}

}  // namespace ormelin::screens::overview

/*
 * Turns the Toolkit's tools and their statuses into what the screen shows: each card's look, the
 * two sections with their password captions, a status line and capsule button per status, the
 * hero's Free RAM button, a failure's reason in plain words, and the Empty All Trashes question.
 * Only the sections are kept; everything else is rebuilt on each call, so the view model can call
 * these on every model read.
 */
#include "screens/overview/toolkit_presentation.h"

#include <QStringList>

#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::overview {

ToolCardInfo toolCard(ToolItem tool)
{
    // Indexes toolLooks by the enum's value. The header's static_assert keeps one row per tool in
    // enum order, so the row found is this tool's.
    const auto& look = toolLooks[std::size_t(tool)];
    return ToolCardInfo{.tool = tool,
                        .title = system::title(tool),
                        .subtitle = QString::fromUtf8(look.subtitle),
                        .symbol = QString::fromUtf8(look.symbol),
                        .tint = QString::fromUtf8(look.tint)};
}

namespace {

// "Requires admin password" when every tool asks for it; else "No password needed", with
// the tools that do ask named: "…, except for Flush DNS".
QString passwordCaption(const std::vector<ToolItem>& tools)
{
    QStringList asking;
    for (auto tool : tools)
        if (system::needsAdministrator(tool))
            asking << system::title(tool);
    // The non-empty check matters: with no tools both counts are 0, and the caption must then fall
    // through to "No password needed".
    if (!tools.empty() && asking.size() == qsizetype(tools.size()))
        return QStringLiteral("Requires admin password");
    QString caption = QStringLiteral("No password needed");
    if (asking.isEmpty())
        return caption;
    // With asking = [A, B, C], the last is taken off and the rest joined: "No password needed,
    // except for A, B and C". A single tool gives "…, except for A".
    const QString last = asking.takeLast();
    caption += QStringLiteral(", except for ");
    if (!asking.isEmpty())
        caption += asking.join(QStringLiteral(", ")) + QStringLiteral(" and ");
    return caption + last;
}

ToolkitSection section(QString title, QString symbol, std::vector<ToolItem> tools)
{
    const QString caption = passwordCaption(tools);
    return {std::move(title), std::move(symbol), caption, std::move(tools)};
}

}  // namespace

const std::array<ToolkitSection, 2>& toolkitSections()
{
    // Built on the first call and kept for the program's life, so the captions show what
    // needsAdministrator answered then. The view model builds its two card lists from rows 0 and
    // 1.
    static const std::array<ToolkitSection, 2> sections = {
        section(QStringLiteral("Quick Fixes"), QString(),
                {ToolItem::emptyAllTrashes, ToolItem::clearQuickLookCache, ToolItem::flushDNS}),
        section(QStringLiteral("Advanced"), QStringLiteral("lock.fill"),
                {ToolItem::freeRAM, ToolItem::reindexSpotlight, ToolItem::runMaintenance}),
    };
    return sections;
}

ToolStatus statusOf(const std::map<ToolItem, ToolStatus>& statuses, ToolItem tool)
{
    const auto found = statuses.find(tool);
    return found == statuses.end() ? ToolStatus::idle() : found->second;
}

QString toolFailureReason(const platform::CommandOutcome& reason)
{
    using Kind = platform::CommandOutcome::Kind;
    switch (reason.kind) {
    case Kind::dismissed:
        return QStringLiteral("The password prompt was dismissed, so nothing was changed.");
    case Kind::failed:
        // A failure without a message names its exit status when that is positive ("…exit status
        // 2."); otherwise the generic sentence is used. A failure with a message falls through to
        // the outcome's description, as do the other kinds.
        if (reason.message.empty())
            return reason.exitStatus > 0 ? QStringLiteral("The command failed with exit status %1.").arg(reason.exitStatus)
                                         : QStringLiteral("The command failed.");
        break;
    case Kind::noAuthenticationAgent:
    case Kind::notAuthorized:
    case Kind::toolMissing:
    case Kind::done:
        break;
    }
    // The command's own words, line by line: outside text, shown as the text it is.
    QStringList lines;
    for (QString line : QString::fromStdString(reason.description()).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (!line.isEmpty())
            lines << ui::visibleMessage(line);
    }
    // If every line is blank after trimming, the generic sentence is used instead.
    return lines.isEmpty() ? QStringLiteral("The command failed.") : lines.join(QLatin1Char('\n'));
}

QString toolResultText(const QString& words, std::int64_t freedBytes)
{
    // Zero or a negative count means nothing was freed, so no size is put in front.
    if (freedBytes <= 0)
        return words;
    return ui::RemovalResult{.freedBytes = freedBytes}.bytesText() + QStringLiteral(" \u00B7 ") + words;
}

QString toolResultText(const ToolStatus& status)
{
    // Only a failure takes its words from the reason. Every other kind uses the status message.
    // Both add any freed bytes.
    const QString words = status.kind == ToolStatus::Kind::failure ? toolFailureReason(status.reason) : status.message;
    return toolResultText(words, status.deletedBytes);
}

ToolStatusLine toolStatusLine(const ToolStatus& status)
{
    switch (status.kind) {
    case ToolStatus::Kind::idle:
        // Idle shows no line: a default line has shown false.
        return {};
    case ToolStatus::Kind::running:
        return {true, QStringLiteral("hourglass"), QStringLiteral("secondary"), QStringLiteral("Working\u2026")};
    case ToolStatus::Kind::success:
        // What it did ("Freed 1.2 GB of memory."), figures kept whole.
        return {true, QStringLiteral("checkmark.circle.fill"), QStringLiteral("green"),
                ui::keptTogether(toolResultText(status))};
    case ToolStatus::Kind::failure:
        // Why, after what it freed before it stopped. Outside words are kept as they are.
        return {true, QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("orange"),
                toolResultText(status)};
    }
    return {};
}

ToolButton toolButton(const ToolStatus& status)
{
    switch (status.kind) {
    case ToolStatus::Kind::idle:
        // Idle and running share the primary colour at 0.10; finished states use green or red at
        // 0.15. Running shows a spinner, with no label and no press.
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
    // Only a running Free RAM disables the hero. Every other status, a failure included, offers
    // "Run Now" again.
    if (freeRAMStatus.kind == ToolStatus::Kind::running)
        return {QStringLiteral("Running\u2026"), true, false};
    return {QStringLiteral("Run Now"), false, true};
}

QString widestToolButtonLabel()
{
    QString widest;
    // Compares by character count, not drawn width. Of "Run", "", "Run Again" and "Retry", the 9
    // characters of "Run Again" win. A tie keeps the earlier label.
    for (const auto& status : {ToolStatus::idle(), ToolStatus::running(), ToolStatus::success(QString()),
                               ToolStatus::failure({})})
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
    // A size of zero says every Trash is empty. A negative size, meaning unknown, leaves the
    // amount out. A positive size is formatted into the sentence.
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

// The Toolkit's decisions: each tool's card, the two sections, the status line, the button
// and the hero for every status, and the question before the Trash is emptied.
#include <gtest/gtest.h>

#include "screens/overview/toolkit_presentation.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::overview {
namespace {

TEST(ToolkitCards, FixedLookOfEveryTool)
{
    struct Case {
        ToolItem tool;
        const char* title;
        const char* subtitle;
        const char* symbol;
        const char* tint;
    };
    const Case cases[] = {
        {ToolItem::freeRAM, "Free RAM", "Purge inactive memory", "memorychip.fill", "orange"},
        {ToolItem::flushDNS, "Flush DNS", "Fix slow / stuck websites", "wind", "teal"},
        {ToolItem::reindexSpotlight, "Rebuild File Index", "Repair broken search", "magnifyingglass.circle.fill", "pink"},
        {ToolItem::emptyAllTrashes, "Empty All Trashes", "Including external drives", "trash.fill", "red"},
        {ToolItem::clearQuickLookCache, "Clear Thumbnail Cache", "Restore broken previews", "eye.fill", "indigo"},
        {ToolItem::runMaintenance, "Run Maintenance", "Daily / weekly / monthly scripts", "wrench.adjustable.fill", "blue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto card = toolCard(c.tool);
        EXPECT_EQ(card.tool, c.tool);
        EXPECT_EQ(card.title, QString::fromUtf8(c.title));
        EXPECT_EQ(card.title, system::title(c.tool));
        EXPECT_EQ(card.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(card.symbol, QString::fromUtf8(c.symbol));
        EXPECT_EQ(card.tint, QString::fromUtf8(c.tint));
    }
}

TEST(ToolkitSections, OrderNeverChanges)
{
    const auto& sections = toolkitSections();
    EXPECT_EQ(sections[0].title, "Quick Fixes");
    EXPECT_TRUE(sections[0].symbol.isEmpty());
    // Flush DNS asks for a password: the caption does not promise otherwise.
    EXPECT_EQ(sections[0].caption, "No password needed, except for Flush DNS");
    EXPECT_EQ(sections[0].tools,
              (std::vector<ToolItem>{ToolItem::emptyAllTrashes, ToolItem::clearQuickLookCache, ToolItem::flushDNS}));
    EXPECT_EQ(sections[1].title, "Advanced");
    EXPECT_EQ(sections[1].symbol, "lock.fill");
    EXPECT_EQ(sections[1].caption, "Requires admin password");
    EXPECT_EQ(sections[1].tools,
              (std::vector<ToolItem>{ToolItem::freeRAM, ToolItem::reindexSpotlight, ToolItem::runMaintenance}));
}

TEST(ToolkitCards, StatusLineButtonAndHeroPerStatus)
{
    struct Case {
        const char* name;
        ToolStatus status;
        ToolStatusLine line;
        ToolButton button;
        ToolkitHeroButton hero;
    };
    const Case cases[] = {
        {"idle", ToolStatus::idle(), {}, {"Run", false, true, "primary", 0.10, "primary"}, {"Run Now", false, true}},
        {"running", ToolStatus::running(), {true, "hourglass", "secondary", "Working\u2026"},
         {"", true, false, "primary", 0.10, "primary"}, {"Running\u2026", true, false}},
        {"success", ToolStatus::success("Freed 1 GB of memory."),
         {true, "checkmark.circle.fill", "green", "Freed 1 GB of memory."},
         {"Run Again", false, true, "green", 0.15, "green"}, {"Run Now", false, true}},
        {"failure", ToolStatus::failure("Command failed (1)"),
         {true, "exclamationmark.triangle.fill", "orange", "The command failed with exit status 1."},
         {"Retry", false, true, "red", 0.15, "red"}, {"Run Now", false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto line = toolStatusLine(c.status);
        EXPECT_EQ(line.shown, c.line.shown);
        EXPECT_EQ(line.symbol, c.line.symbol);
        EXPECT_EQ(line.symbolColor, c.line.symbolColor);
        EXPECT_EQ(line.text, c.line.text);
        const auto button = toolButton(c.status);
        EXPECT_EQ(button.label, c.button.label);
        EXPECT_EQ(button.spinner, c.button.spinner);
        EXPECT_EQ(button.enabled, c.button.enabled);
        EXPECT_EQ(button.background, c.button.background);
        EXPECT_DOUBLE_EQ(button.backgroundOpacity, c.button.backgroundOpacity);
        EXPECT_EQ(button.foreground, c.button.foreground);
        const auto hero = toolkitHeroButton(c.status);
        EXPECT_EQ(hero.label, c.hero.label);
        EXPECT_EQ(hero.spinner, c.hero.spinner);
        EXPECT_EQ(hero.enabled, c.hero.enabled);
    }
    // A tool without an entry shows as idle.
    EXPECT_EQ(statusOf({}, ToolItem::flushDNS), ToolStatus::idle());
    EXPECT_EQ(statusOf({{ToolItem::flushDNS, ToolStatus::running()}}, ToolItem::flushDNS), ToolStatus::running());
}

TEST(ToolkitCards, AFailedToolSaysWhyInPlainWords)
{
    struct Case {
        const char* name;
        const char* message;  // as the coordinator recorded it
        const char* reason;
    };
    const Case cases[] = {
        {"the runner's prefix and number go",
         "execution error: Flushing the DNS cache needs systemd-resolved (resolvectl), which this system does not "
         "have. (-1)\n",
         "Flushing the DNS cache needs systemd-resolved (resolvectl), which this system does not have."},
        {"a dismissed password prompt", "execution error: Cancelled. (-128)\n",
         "The password prompt was dismissed, so nothing was changed."},
        {"a failing command with no words of its own", "execution error: The command exited with a non-zero status. (3)\n",
         "The command failed with exit status 3."},
        {"a program that printed nothing", "Command failed (2)", "The command failed with exit status 2."},
        {"rights refused", "execution error: Error executing command as another user: Not authorized\n\nThis incident "
                           "has been reported. (127)\n",
         "Administrator rights were not granted."},
        {"the shell's own prefix", "execution error: sh: 1: cannot create /proc/sys/vm/drop_caches: Permission denied (2)",
         "Cannot create /proc/sys/vm/drop_caches: Permission denied"},
        {"a program that is not there", "execution error: /bin/sh: 1: updatedb: not found (127)",
         "updatedb is not installed on this system."},
        {"every line kept, blank ones dropped",
         "execution error: run-parts: /etc/cron.daily/a exited with return code 1\n\n"
         "run-parts: /etc/cron.daily/b exited with return code 2 (1)",
         "run-parts: /etc/cron.daily/a exited with return code 1\nrun-parts: /etc/cron.daily/b exited with return code 2"},
        {"a reason that is plain already", "\u201Ccache\u201D could not be moved to the Trash because it no longer exists.\n",
         "\u201Ccache\u201D could not be moved to the Trash because it no longer exists."},
        {"a number in brackets that is part of the text stays", "Needs version (2) of the tool.",
         "Needs version (2) of the tool."},
        {"nothing at all", "  \n", "The command failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toolFailureReason(QString::fromUtf8(c.message)), QString::fromUtf8(c.reason));
    }
    EXPECT_EQ(toolStatusLine(ToolStatus::failure("execution error: Cancelled. (-128)")).text,
              "The password prompt was dismissed, so nothing was changed.");
}

TEST(ToolkitTrashConfirmation, SaysItIsPermanentWithTheSize)
{
    const auto measuring = trashConfirmation(-1, true);
    EXPECT_EQ(measuring.title, "Empty All Trashes?");
    EXPECT_EQ(measuring.message, "Measuring the Trash\u2026");
    EXPECT_EQ(measuring.confirmText, "Empty Trash");

    const auto measured = trashConfirmation(2'500'000, false);
    EXPECT_TRUE(measured.message.contains(ui::formatByteCount(2'500'000)));
    EXPECT_TRUE(measured.message.contains("deleted for good"));

    EXPECT_EQ(measured.message, "Everything in the Trash of your home folder and of every drive, " +
                                    ui::formatByteCount(2'500'000) + ", is deleted for good. This cannot be undone.");

    const auto unknown = trashConfirmation(-1, false);
    EXPECT_TRUE(unknown.message.contains("deleted for good"));
    EXPECT_EQ(trashConfirmation(0, false).message, "The Trash of your home folder and of every drive is empty.");
}

}  // namespace
}  // namespace ormelin::screens::overview

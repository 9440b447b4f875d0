// The Toolkit's decisions: each tool's card, the two sections, the status line, the button
// and the hero for every status, and the question before the Trash is emptied.
#include <gtest/gtest.h>

#include "screens/overview/toolkit_presentation.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"

namespace ormelin::screens::overview {
namespace {

// One row per tool: what it runs and whether it asks (its descriptor), and how it looks.
TEST(ToolkitCards, EveryToolHasItsPolicyAndItsLook)
{
    using Command = platform::HousekeepingCommand;
    // Each row holds two expectations for one tool: the descriptor values from system::describe
    // (command, password, deletes for good) and the card look from toolCard. Checking both from
    // one row keeps them matched per tool.
    struct Case {
        ToolItem tool;
        const char* rawValue;
        Command command;
        bool password;
        bool deletesForGood;  // and so asks first
        const char* title;
        const char* subtitle;
        const char* symbol;
        const char* tint;
    };
    const Case cases[] = {
        {ToolItem::freeRAM, "freeRAM", Command::dropFileCaches, true, false, "Free RAM", "Purge inactive memory",
         "memorychip.fill", "orange"},
        {ToolItem::flushDNS, "flushDNS", Command::flushDnsCache, true, false, "Flush DNS", "Fix slow / stuck websites",
         "wind", "teal"},
        {ToolItem::reindexSpotlight, "reindexSpotlight", Command::rebuildFileIndex, true, false, "Rebuild File Index",
         "Repair broken search", "magnifyingglass.circle.fill", "pink"},
        {ToolItem::emptyAllTrashes, "emptyAllTrashes", Command::emptyTrashFolders, false, true, "Empty All Trashes",
         "Including external drives", "trash.fill", "red"},
        {ToolItem::clearQuickLookCache, "clearQuickLookCache", Command::clearThumbnailCache, false, false,
         "Clear Thumbnail Cache", "Restore broken previews", "eye.fill", "indigo"},
        {ToolItem::runMaintenance, "runMaintenance", Command::runPeriodicScripts, true, false, "Run Maintenance",
         "Daily / weekly / monthly scripts", "wrench.adjustable.fill", "blue"},
    };
    // ASSERT, not EXPECT: if a tool were added to allToolItems without a row here, the loop would
    // skip it and still pass. Stopping here makes every tool need a row.
    ASSERT_EQ(std::size(cases), system::allToolItems.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The descriptor is bound by reference; every check below reads the same descriptor that
        // toolCard is expected to agree with.
        const auto& policy = system::describe(c.tool);
        EXPECT_EQ(policy.tool, c.tool);
        EXPECT_EQ(policy.rawValue, c.rawValue);
        // Round trip: the raw value stored in the descriptor must parse back to the same tool. The
        // view model's list exposes this string under its name role.
        EXPECT_EQ(system::toolItemFromRawValue(c.rawValue), c.tool);
        EXPECT_EQ(policy.command, c.command);
        // The password column is checked through needsAdministrator rather than a descriptor
        // field, so the query callers use is what is tested.
        EXPECT_EQ(system::needsAdministrator(c.tool), c.password);
        EXPECT_EQ(policy.deletesForGood, c.deletesForGood);
        // asksFirst must equal deletesForGood for every tool. In this table, Empty All Trashes is
        // the only row where either is true.
        EXPECT_EQ(policy.asksFirst, c.deletesForGood);

        // The look agrees with the descriptor it is keyed by.
        const auto card = toolCard(c.tool);
        EXPECT_EQ(card.tool, c.tool);
        EXPECT_EQ(card.title, QString::fromUtf8(c.title));
        // The card's title and system::title must give the same text, so either source can label
        // the tool.
        EXPECT_EQ(card.title, system::title(c.tool));
        EXPECT_EQ(card.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(card.symbol, QString::fromUtf8(c.symbol));
        EXPECT_EQ(card.tint, QString::fromUtf8(c.tint));
        // toolLooks is indexed by the enum's underlying value, so its order must follow
        // ToolItem's. A question is present exactly when the descriptor asks first.
        EXPECT_EQ(toolLooks[std::size_t(c.tool)].question != nullptr, policy.asksFirst);
    }
    // Parsing is exact. An empty string, a different letter case or a trailing space each give
    // nullopt, never a near match.
    for (const char* bad : {"", "FreeRAM", "freeram", "flushDNS "})
        EXPECT_EQ(system::toolItemFromRawValue(bad), std::nullopt) << bad;
}

// Section contents and order are fixed; list models built from these sections show rows in this
// order.
TEST(ToolkitSections, OrderNeverChanges)
{
    const auto& sections = toolkitSections();
    EXPECT_EQ(sections[0].title, "Quick Fixes");
    // An empty symbol means the Quick Fixes header shows no icon; only Advanced carries the lock.
    EXPECT_TRUE(sections[0].symbol.isEmpty());
    // Flush DNS asks for a password: the caption does not promise otherwise.
    EXPECT_EQ(sections[0].caption, "No password needed, except for Flush DNS");
    // Quick Fixes does not follow the enum's order. Empty All Trashes comes first, which is why
    // row 0 of the view model's quickFixes list is that tool.
    EXPECT_EQ(sections[0].tools,
              (std::vector<ToolItem>{ToolItem::emptyAllTrashes, ToolItem::clearQuickLookCache, ToolItem::flushDNS}));
    EXPECT_EQ(sections[1].title, "Advanced");
    EXPECT_EQ(sections[1].symbol, "lock.fill");
    EXPECT_EQ(sections[1].caption, "Requires admin password");
    // Every tool in Advanced needs a password in the table above, which matches the "Requires
    // admin password" caption.
    EXPECT_EQ(sections[1].tools,
              (std::vector<ToolItem>{ToolItem::freeRAM, ToolItem::reindexSpotlight, ToolItem::runMaintenance}));
}

// A failure of a command that deleted bytes for good before it stopped.
platform::CommandOutcome failedAfterFreeing(std::int64_t freed, std::string why)
{
    // Exit status -1 marks a failure of this program's own rather than of a command. The reason
    // cases below show that -1 with no words reads "The command failed." with no status.
    auto outcome = platform::CommandOutcome::failed(-1, std::move(why));
    // The byte count is set after failed(), so the outcome is still a failure but also records
    // what left the disk. The status line puts that count first.
    outcome.deletedBytes = freed;
    return outcome;
}

// For each status, checks the card's status line, its button and the toolkit's hero button, field
// by field, so a mismatch names the field.
TEST(ToolkitCards, StatusLineButtonAndHeroPerStatus)
{
    struct Case {
        const char* name;
        ToolStatus status;
        ToolStatusLine line;
        ToolButton button;
        ToolkitHeroButton hero;
    };
    // Idle's line is default-constructed, meaning no line is shown. Only the running case changes
    // the hero: success and failure both return it to "Run Now", enabled.
    const Case cases[] = {
        {"idle", ToolStatus::idle(), {}, {"Run", false, true, "primary", 0.10, "primary"}, {"Run Now", false, true}},
        {"running", ToolStatus::running(), {true, "hourglass", "secondary", "Working\u2026"},
         {"", true, false, "primary", 0.10, "primary"}, {"Running\u2026", true, false}},
        {"success", ToolStatus::success("Freed 1 GB of memory."),
         {true, "checkmark.circle.fill", "green", "Freed 1\u00A0GB of memory."},
         {"Run Again", false, true, "green", 0.15, "green"}, {"Run Now", false, true}},
        {"failure", ToolStatus::failure(platform::CommandOutcome::failed(1, "")),
         {true, "exclamationmark.triangle.fill", "orange", "The command failed with exit status 1."},
         {"Retry", false, true, "red", 0.15, "red"}, {"Run Now", false, true}},
        // What left the disk comes first, in the result words, whether the tool ended well or
        // stopped with items that stayed.
        {"success that freed bytes", ToolStatus::success("All trashes emptied.", 2'000'000),
         {true, "checkmark.circle.fill", "green",
          ui::keptTogether(ui::formatByteCount(2'000'000)) + " freed \u00B7 All trashes emptied."},
         {"Run Again", false, true, "green", 0.15, "green"}, {"Run Now", false, true}},
        {"failure after freeing bytes",
         ToolStatus::failure(failedAfterFreeing(
             2'000'000, "\u201Cx 2\u201D in Local Trash could not be deleted because it is marked immutable.")),
         {true, "exclamationmark.triangle.fill", "orange",
          ui::keptTogether(ui::formatByteCount(2'000'000)) +
              " freed \u00B7 \u201Cx 2\u201D in Local Trash could not be deleted because it is marked immutable."},
         {"Retry", false, true, "red", 0.15, "red"}, {"Run Now", false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The status line, card button and hero are three separate functions of the same status,
        // so each is compared on its own.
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
        // Opacity is a double and is compared with EXPECT_DOUBLE_EQ; the other fields are exact.
        EXPECT_DOUBLE_EQ(button.backgroundOpacity, c.button.backgroundOpacity);
        EXPECT_EQ(button.foreground, c.button.foreground);
        const auto hero = toolkitHeroButton(c.status);
        EXPECT_EQ(hero.label, c.hero.label);
        EXPECT_EQ(hero.spinner, c.hero.spinner);
        EXPECT_EQ(hero.enabled, c.hero.enabled);
    }
    // A tool without an entry shows as idle.
    EXPECT_EQ(statusOf({}, ToolItem::flushDNS), ToolStatus::idle());
    // An entry in the map is returned as stored.
    EXPECT_EQ(statusOf({{ToolItem::flushDNS, ToolStatus::running()}}, ToolItem::flushDNS), ToolStatus::running());
}

// Each way a command can end maps to one sentence; both toolFailureReason and the status line must
// produce it.
TEST(ToolkitCards, AFailedToolSaysWhyInPlainWords)
{
    using platform::CommandOutcome;
    struct Case {
        const char* name;
        CommandOutcome reason;  // how the tool's command ended
        const char* text;
    };
    // Fallbacks follow the outcome. A refusal with no words gets its own sentence, and a missing
    // tool with no words names the tool. A nonnegative status with no words names the status, and
    // -1 with no words, or only blank space, gives the bare sentence.
    const Case cases[] = {
        {"a dismissed password prompt", CommandOutcome::dismissed(),
         "The password prompt was dismissed, so nothing was changed."},
        {"rights refused", CommandOutcome::notAuthorized("Administrator rights were not granted."),
         "Administrator rights were not granted."},
        {"rights refused without words", CommandOutcome::notAuthorized(""), "Administrator rights could not be obtained."},
        {"nothing to ask for the password",
         CommandOutcome::noAuthenticationAgent("Error executing command as another user: No authentication agent found."),
         platform::noAuthenticationAgentText},
        {"a missing tool, in this system's words",
         CommandOutcome::toolMissing(
             "resolvectl", "Flushing the DNS cache needs systemd-resolved (resolvectl), which this system does not have."),
         "Flushing the DNS cache needs systemd-resolved (resolvectl), which this system does not have."},
        {"a missing tool with no words", CommandOutcome::toolMissing("updatedb", ""),
         "updatedb is not installed on this system."},
        {"a failing command with no words of its own", CommandOutcome::failed(3, ""),
         "The command failed with exit status 3."},
        {"a failure of this program's own with no words", CommandOutcome::failed(-1, ""), "The command failed."},
        {"every line kept, blank ones dropped",
         CommandOutcome::failed(1, "run-parts: /etc/cron.daily/a exited with return code 1\n\n"
                                   "  run-parts: /etc/cron.daily/b exited with return code 2"),
         "run-parts: /etc/cron.daily/a exited with return code 1\nrun-parts: /etc/cron.daily/b exited with return code 2"},
        {"a reason that is plain already",
         CommandOutcome::failed(-1, "\u201Cthumbnails\u201D could not be moved to the Trash: the volume is full."),
         "\u201Cthumbnails\u201D could not be moved to the Trash: the volume is full."},
        {"a number in brackets that is part of the text stays", CommandOutcome::failed(2, "Needs version (2) of the tool."),
         "Needs version (2) of the tool."},
        {"nothing but blank space", CommandOutcome::failed(-1, "  \n"), "The command failed."},
        // The command's words are outside text: what would reorder them or hide is shown,
        // and a quoted name in them is left as it was quoted.
        {"a reordering in the command's words",
         CommandOutcome::failed(1, "run-parts: /etc/cron.daily/\u202Egpj.exe failed\n\u201Cx\u27E8U+202E\u27E9\u201D stays"),
         "run-parts: /etc/cron.daily/\u27E8U+202E\u27E9gpj.exe failed\n\u201Cx\u27E8U+202E\u27E9\u201D stays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling the reason function directly and reading it through a failed status must give
        // the same text. A failure with no freed bytes adds no prefix.
        EXPECT_EQ(toolFailureReason(c.reason), QString::fromUtf8(c.text));
        EXPECT_EQ(toolStatusLine(ToolStatus::failure(c.reason)).text, QString::fromUtf8(c.text));
    }
}

// trashConfirmation takes a size in bytes, with -1 for not known, and whether measuring is still
// under way. The wording chosen depends on both.
TEST(ToolkitTrashConfirmation, SaysItIsPermanentWithTheSize)
{
    // While measuring, the message says so and gives no size; the title and confirm text do not
    // change.
    const auto measuring = trashConfirmation(-1, true);
    EXPECT_EQ(measuring.title, "Empty All Trashes?");
    EXPECT_EQ(measuring.message, "Measuring the Trash\u2026");
    EXPECT_EQ(measuring.confirmText, "Empty Trash");

    const auto measured = trashConfirmation(2'500'000, false);
    EXPECT_TRUE(measured.message.contains(ui::formatByteCount(2'500'000)));
    EXPECT_TRUE(measured.message.contains("deleted for good"));

    // The whole sentence is fixed; only the formatted size is put in. For 2,500,000 bytes,
    // ui::formatByteCount's text sits between the commas.
    EXPECT_EQ(measured.message, "Everything in the Trash of your home folder and of every drive, " +
                                    ui::formatByteCount(2'500'000) + ", is deleted for good. This cannot be undone.");

    // An unknown size that is no longer being measured still warns that the deletion is permanent,
    // only without a number.
    const auto unknown = trashConfirmation(-1, false);
    EXPECT_TRUE(unknown.message.contains("deleted for good"));
    // A measured size of zero gives a message saying the Trash is already empty, with no warning.
    EXPECT_EQ(trashConfirmation(0, false).message, "The Trash of your home folder and of every drive is empty.");
}

}  // namespace
}  // namespace ormelin::screens::overview

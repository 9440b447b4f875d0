// What the confirmation before a removal lists and what the report after it says.
#include <gtest/gtest.h>

#include "screens/apps/removal_texts.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"

namespace ormelin::screens::apps {
namespace {

// The leftover sizes, 296,000 + 4,000, add up to the 300,000 of leftoverSizeBytes; with the
// 2,000,000 bundle, Notes counts 2,300,000 in a total.
InstalledApp notes()
{
    return InstalledApp{.id = "com.example.Notes",
                        .bundleURL = "/Applications/Notes.app",
                        .name = "Notes",
                        .bundleSizeBytes = 2'000'000,
                        .leftoverSizeBytes = 300'000,
                        .leftoverPaths = {"/h/Library/Caches/com.example.Notes", "/h/Library/Preferences/com.example.Notes.plist"},
                        .leftoverSizes = {296'000, 4'000}};
}

TEST(RemovalConfirmation, ListsEachAppWithItsBundleSizeAndEachLeftoverWithItsMeasuredSize)
{
    // Paint has no leftovers, so it gives only its app line.
    auto paint = InstalledApp{.id = "p", .bundleURL = "/Applications/Paint.app", .name = "Paint", .bundleSizeBytes = 1'000'000};
    // The second argument is how many selected items are hidden; 0 leaves the note empty.
    const auto c = uninstallConfirmation({notes(), paint}, 0);
    EXPECT_EQ(c.title, "Uninstall 2 apps?");
    // An app's line shows its bundle size and is not a detail; each of its leftovers follows it as
    // a detail line with its own measured size.
    const std::vector<ConfirmationLine> lines = {
        {"Notes", ui::formatByteCount(2'000'000), false},
        {"/h/Library/Caches/com.example.Notes", ui::formatByteCount(296'000), true},
        {"/h/Library/Preferences/com.example.Notes.plist", ui::formatByteCount(4'000), true},
        {"Paint", ui::formatByteCount(1'000'000), false},
    };
    EXPECT_EQ(c.lines, lines);
    // The total counts every bundle and leftover: 2,000,000 + 300,000 for Notes and 1,000,000 for
    // Paint make 3,300,000.
    EXPECT_EQ(c.confirmText, "Uninstall " + ui::formatByteCount(3'300'000));
    EXPECT_TRUE(c.message.contains(ui::formatByteCount(3'300'000)));
    EXPECT_TRUE(c.message.contains("preferences"));
    EXPECT_EQ(c.note, "");
    // A single app is named in curly quotes instead of being counted.
    EXPECT_EQ(uninstallConfirmation({notes()}, 0).title, "Uninstall \u201CNotes\u201D?");
}

TEST(RemovalConfirmation, SaysHowManyOfTheSelectedAreHidden)
{
    struct Case {
        int hidden;
        const char* apps;
        const char* items;
    };
    // 0 hidden gives no note; 1 and 3 show the singular and plural wording, with "apps" for an
    // uninstall and "items" for a move.
    const Case cases[] = {
        {0, "", ""},
        {1, "1 selected app is hidden by the current filter or search.",
         "1 selected item is hidden by the current filter or search."},
        {3, "3 selected apps are hidden by the current filter or search.",
         "3 selected items are hidden by the current filter or search."},
    };
    // One orphan serves every hidden count, since only the count changes the note.
    const OrphanLeftover orphan{.id = "/h/Library/Caches/com.gone", .url = "/h/Library/Caches/com.gone",
                                .inferredBundleID = "com.gone", .sizeBytes = 150'000, .category = "Caches"};
    for (const auto& c : cases) {
        EXPECT_EQ(uninstallConfirmation({notes()}, c.hidden).note, c.apps);
        EXPECT_EQ(moveConfirmation({orphan}, c.hidden).note, c.items);
    }
}

TEST(RemovalConfirmation, MovingLeftoversGivesTheCountAndTheSize)
{
    // Total moved: 150,000 + 250,000 = 400,000, which both the message and the button show.
    const std::vector<OrphanLeftover> orphans = {
        {.id = "a", .url = "/h/Library/Caches/com.gone", .inferredBundleID = "com.gone", .sizeBytes = 150'000, .category = "Caches"},
        {.id = "b", .url = "/h/Library/Logs/com.old", .inferredBundleID = "com.old", .sizeBytes = 250'000, .category = "Logs"},
    };
    const auto c = moveConfirmation(orphans, 0);
    EXPECT_EQ(c.title, "Move 2 leftover items to the Trash?");
    EXPECT_EQ(c.message, "2 leftover items (" + ui::formatByteCount(400'000) + ") of apps that are no longer installed will go to the Trash.");
    EXPECT_EQ(c.confirmText, "Move " + ui::formatByteCount(400'000) + " to Trash");
    // An ordinary move: everything can be put back, so the button is not red and Enter takes it.
    EXPECT_FALSE(c.destructive);
    // An uninstall, even of nothing, is marked destructive, unlike a move to the Trash.
    EXPECT_TRUE(uninstallConfirmation({}, 0).destructive);
    ASSERT_EQ(c.lines.size(), 2u);
    // A moved leftover's line is not a detail, unlike a leftover listed under an uninstalled app.
    EXPECT_EQ(c.lines[1], (ConfirmationLine{"/h/Library/Logs/com.old", ui::formatByteCount(250'000), false}));
    EXPECT_EQ(moveConfirmation({orphans[0]}, 0).title, "Move 1 leftover item to the Trash?");
}

// Paths in the home read from "~", so the folders that tell two leftovers apart are in
// view; the line keeps the whole path for its hover. Names are shown as they are.
TEST(RemovalConfirmation, PathsInTheHomeReadFromATildeAndKeepTheWholePathForTheHover)
{
    struct Case {
        const char* name;
        std::string path;
        QString label;
        QString fullText;
    };
    // Only a path under the given home "/h" starts with "~" and keeps the whole path as fullText;
    // a path elsewhere is shown whole, with an empty fullText. A character that reorders text,
    // U+202E here, is shown as a visible ⟨U+202E⟩ escape in both.
    const Case cases[] = {
        {"support files", "/h/.local/share/com.example.editor/settings", "~/.local/share/com.example.editor/settings",
         "/h/.local/share/com.example.editor/settings"},
        {"caches of the same name", "/h/.cache/com.example.editor/settings", "~/.cache/com.example.editor/settings",
         "/h/.cache/com.example.editor/settings"},
        {"outside the home the path is whole, nothing more to show", "/var/tmp/com.example.editor", "/var/tmp/com.example.editor", ""},
        {"a name that reorders what follows", "/h/.cache/\u202Egpj.exe", QString::fromUtf8("~/.cache/\u27E8U+202E\u27E9gpj.exe"),
         QString::fromUtf8("/h/.cache/\u27E8U+202E\u27E9gpj.exe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OrphanLeftover orphan{.id = c.path, .url = c.path, .inferredBundleID = "x.y", .sizeBytes = 1000, .category = "Caches"};
        // The third argument is the home folder the paths are shortened against.
        const auto moved = moveConfirmation({orphan}, 0, "/h");
        ASSERT_EQ(moved.lines.size(), 1u);
        EXPECT_EQ(moved.lines[0].label, c.label);
        EXPECT_EQ(moved.lines[0].fullText, c.fullText);
        auto app = notes();
        app.leftoverPaths = {c.path};
        app.leftoverSizes = {1000};
        // Here the third argument is the plans, left empty, and the fourth is the home; index 0 is
        // the app's line and index 1 its one leftover.
        const auto uninstalled = uninstallConfirmation({app}, 0, {}, "/h");
        ASSERT_EQ(uninstalled.lines.size(), 2u);
        EXPECT_EQ(uninstalled.lines[1].label, c.label);
        EXPECT_EQ(uninstalled.lines[1].fullText, c.fullText);
        EXPECT_TRUE(uninstalled.lines[1].detail);
    }
    // Markup in a name stays as plain text, while the line break becomes a visible ⏎, so the label
    // has no line break in it.
    auto hostile = notes();
    hostile.name = "<b>Notes</b>\nPro";
    EXPECT_EQ(uninstallConfirmation({hostile}, 0).lines[0].label, QString::fromUtf8("<b>Notes</b>\u23CEPro"));
}

// Applications removed otherwise than to the Trash: each says how it goes, a package with
// every package its removal takes, and the message says only the Trash part comes back.
TEST(RemovalConfirmation, SaysHowEachAppIsRemovedAndThatOnlyTheTrashPartCanBePutBack)
{
    using ormelin::apps::AppKind;
    using Method = RemovalPlan::Method;
    // The Flatpak has leftovers, so its case lists the method line between the app line and the
    // leftover line.
    const InstalledApp flatpak{.id = "org.example.Paint", .bundleURL = "/h/.local/share/flatpak/app/org.example.Paint",
                               .name = "Paint", .bundleSizeBytes = 5'000'000, .leftoverSizeBytes = 100'000,
                               .leftoverPaths = {"/h/.var/app/org.example.Paint"}, .leftoverSizes = {100'000},
                               .kind = AppKind::flatpak};
    const InstalledApp package{.id = "vim", .bundleURL = "/usr/share/applications/vim.desktop", .name = "Vim",
                               .bundleSizeBytes = 400'000, .kind = AppKind::package, .packageName = "vim-common"};
    const InstalledApp appImage{.id = "/h/Applications/Obsidian.AppImage", .bundleURL = "/h/Applications/Obsidian.AppImage",
                                .name = "Obsidian", .bundleSizeBytes = 1'000'000, .kind = AppKind::appImage};
    using Kind = platform::SimulatedAction::Kind;
    // A default plan is a move to the Trash, which is how the AppImage cases use it.
    const RemovalPlan trash{};
    const RemovalPlan userFlatpak{.method = Method::flatpak};
    // What a package's removal frees is what every package it takes frees, not the one package.
    const RemovalPlan vimPackages{.method = Method::package,
                                  .packages = {"vim", "vim-common"},
                                  .actions = {{Kind::remove, "vim", "2:9.0", ""}, {Kind::remove, "vim-common", "2:9.0", ""}},
                                  .packageBytes = 3'900'000};
    // A plan with a refusal keeps its app out of the removal and out of the total, even though its
    // packageBytes are known.
    const RemovalPlan refused{.method = Method::package, .packages = {"vim-common", "base-files"},
                              .actions = {{Kind::remove, "vim-common", "2:9.0", ""}, {Kind::remove, "base-files", "12.4", ""}},
                              .packageBytes = 750'000,
                              .refusal = "Removing vim-common would remove base-files, a package the system needs."};
    // This removal would also install, upgrade and configure other packages, and the refusal says
    // so; the note lists every action, grouped by kind.
    const RemovalPlan installs{
        .method = Method::package,
        .packages = {"vim-common"},
        .actions = {{Kind::remove, "vim-common", "2:9.0", ""},
                    {Kind::install, "vim-tiny", "", "2:9.0"},
                    {Kind::upgrade, "libgpm2", "1.20.7-10", "1.20.7-11"},
                    {Kind::configure, "vim-tiny", "", "2:9.0"},
                    {Kind::configure, "libgpm2", "", "1.20.7-11"}},
        .packageBytes = 400'000,
        .refusal = "Removing vim-common would also change other packages (install: vim-tiny; upgrade: libgpm2)."};
    // trashPart sits in the middle of every message below, and lasting ends each one.
    const QString trashPart = "Only what goes to the Trash can be put back: ";
    const QString lasting = " Removals by Flatpak or the package manager cannot be undone.";

    struct Case {
        const char* name;
        std::vector<InstalledApp> apps;
        // nullopt means the plans are not known yet; otherwise there is one plan per app, in the
        // apps' order.
        std::optional<std::vector<RemovalPlan>> plans;
        std::vector<ConfirmationLine> lines;
        QString note;
        QString message;
        QString confirmTitle;
        bool confirmable;
    };
    // Worked totals: the Flatpak counts 5,000,000 plus its 100,000 of leftovers, 5,100,000. The
    // package counts its plan's packageBytes, 3,900,000, in place of its 400,000 bundle, so with
    // Obsidian's 1,000,000 the total is 4,900,000. Before the plans are known, Vim's 400,000
    // bundle is counted but the question cannot be answered. A refused Vim adds nothing, leaving
    // 1,000,000; when every app is refused the total is 0 and nothing can be confirmed. A refused
    // app's line still shows its bundle size.
    const Case cases[] = {
        {"a Flatpak", {flatpak}, std::vector{userFlatpak},
         {{"Paint", ui::formatByteCount(5'000'000), false}, {"Uninstalled by Flatpak", "", true},
          {"/h/.var/app/org.example.Paint", ui::formatByteCount(100'000), true}},
         "",
         "The app (" + ui::formatByteCount(5'100'000) + ") will be removed as each one says. " + trashPart + "the support files listed." + lasting,
         "Uninstall " + ui::formatByteCount(5'100'000), true},
        {"a package and an AppImage", {package, appImage}, std::vector{vimPackages, trash},
         {{"Vim", ui::formatByteCount(3'900'000), false}, {"Removed by the package manager", "", true},
          {"Obsidian", ui::formatByteCount(1'000'000), false}, {"Moves to the Trash", "", true}},
         "For \u201CVim\u201D the package manager removes: vim, vim-common.",
         "The apps (" + ui::formatByteCount(4'900'000) + ") will be removed as each one says. " + trashPart +
             "apps that move to the Trash and the support files listed." + lasting,
         "Uninstall " + ui::formatByteCount(4'900'000), true},
        {"plans not known yet", {package}, std::nullopt,
         {{"Vim", ui::formatByteCount(400'000), false}, {"Removed by the package manager", "", true}},
         "Checking which packages the removal of \u201CVim\u201D takes…",
         "The app (" + ui::formatByteCount(400'000) + ") will be removed as each one says. " + trashPart + "the support files listed." + lasting,
         "Uninstall " + ui::formatByteCount(400'000), false},
        {"refused", {package, appImage}, std::vector{refused, trash},
         {{"Vim", ui::formatByteCount(400'000), false}, {"Will not be removed", "", true},
          {"Obsidian", ui::formatByteCount(1'000'000), false}, {"Moves to the Trash", "", true}},
         "\u201CVim\u201D will not be removed: Removing vim-common would remove base-files, a package the system needs.\n"
         "For \u201CVim\u201D the package manager would remove: vim-common, base-files.",
         "The apps (" + ui::formatByteCount(1'000'000) + ") will be removed as each one says. " + trashPart +
             "apps that move to the Trash and the support files listed." + lasting,
         "Uninstall " + ui::formatByteCount(1'000'000), true},
        {"all refused", {package}, std::vector{refused},
         {{"Vim", ui::formatByteCount(400'000), false}, {"Will not be removed", "", true}},
         "\u201CVim\u201D will not be removed: Removing vim-common would remove base-files, a package the system needs.\n"
         "For \u201CVim\u201D the package manager would remove: vim-common, base-files.",
         "The app (" + ui::formatByteCount(0) + ") will be removed as each one says. " + trashPart + "the support files listed." + lasting,
         "Uninstall " + ui::formatByteCount(0), false},
        {"a removal that would install and upgrade", {package}, std::vector{installs},
         {{"Vim", ui::formatByteCount(400'000), false}, {"Will not be removed", "", true}},
         "\u201CVim\u201D will not be removed: Removing vim-common would also change other packages (install: vim-tiny; upgrade: "
         "libgpm2).\nFor \u201CVim\u201D the package manager would remove: vim-common; install: vim-tiny; upgrade: libgpm2; "
         "configure: vim-tiny, libgpm2.",
         "The app (" + ui::formatByteCount(0) + ") will be removed as each one says. " + trashPart + "the support files listed." + lasting,
         "Uninstall " + ui::formatByteCount(0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // uninstallConfirmation takes the apps, the hidden count and the optional plans.
        const auto confirmation = uninstallConfirmation(c.apps, 0, c.plans);
        EXPECT_EQ(confirmation.lines, c.lines);
        EXPECT_EQ(confirmation.note, c.note);
        EXPECT_EQ(confirmation.message, c.message);
        EXPECT_EQ(confirmation.confirmText, c.confirmTitle);
        // confirmEnabled is false while the plans are unknown, or when no app would be removed.
        EXPECT_EQ(confirmation.confirmEnabled, c.confirmable);
    }
    // Only moves to the Trash: worded and listed as for bundles, answerable at once.
    const auto onlyTrash = uninstallConfirmation({appImage}, 0);
    EXPECT_EQ(onlyTrash.lines, (std::vector<ConfirmationLine>{{"Obsidian", ui::formatByteCount(1'000'000), false}}));
    EXPECT_EQ(onlyTrash.note, "");
    EXPECT_TRUE(onlyTrash.message.contains("will go to the Trash"));
    EXPECT_TRUE(onlyTrash.confirmEnabled);
}

// An application shown as running is closed before it is removed: the question names it
// before the user confirms, so nothing open is closed without a word.
TEST(RemovalConfirmation, NamesTheRunningAppsThatWillBeClosed)
{
    using ormelin::apps::AppKind;
    // Takes the app by value and returns a copy marked running, leaving what notes() returns
    // unchanged.
    auto running = [](InstalledApp app) {
        app.isRunning = true;
        return app;
    };
    auto paint = InstalledApp{.id = "p", .bundleURL = "/Applications/Paint.app", .name = "Paint", .bundleSizeBytes = 1'000'000};
    const InstalledApp package{.id = "vim", .bundleURL = "/usr/share/applications/vim.desktop", .name = "Vim",
                               .isRunning = true, .bundleSizeBytes = 400'000, .kind = AppKind::package,
                               .packageName = "vim"};
    // Paired with the package app below, this refusal keeps Vim from being named for closing, even
    // though it is marked running.
    const RemovalPlan refused{.method = RemovalPlan::Method::package, .packages = {"vim"},
                              .refusal = "Removing vim would remove base-files, a package the system needs."};
    const QString one = "\u201CNotes\u201D is running: it will be closed before it is removed. Save your work in it first, or it is lost.";
    struct Case {
        const char* name;
        std::vector<InstalledApp> apps;
        std::optional<std::vector<RemovalPlan>> plans;
        QString closing;  // what the message ends with; empty: nothing is said of running apps
    };
    // Names are joined with commas and a final "and", and a name is listed each time its app
    // appears, so three running apps with Notes twice name Notes twice. Plans are matched to apps
    // by position, so Notes with a Trash plan is named and the refused Vim is not.
    const Case cases[] = {
        {"nothing running", {notes(), paint}, std::nullopt, ""},
        {"one running", {running(notes()), paint}, std::nullopt, one},
        {"two running", {running(notes()), running(paint)}, std::nullopt,
         "\u201CNotes\u201D and \u201CPaint\u201D are running: they will be closed before they are removed. Save your work in them first, "
         "or it is lost."},
        {"three running", {running(notes()), running(paint), running(notes())}, std::nullopt,
         "\u201CNotes\u201D, \u201CPaint\u201D and \u201CNotes\u201D are running: they will be closed before they are removed. Save your work in them "
         "first, or it is lost."},
        {"a running app whose removal is refused is not closed", {running(notes()), package},
         std::vector<RemovalPlan>{RemovalPlan{}, refused}, one},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = uninstallConfirmation(c.apps, 0, c.plans).message;
        // An empty closing means the message has no running warning at all; otherwise the warning
        // must be the last sentence of the message.
        if (c.closing.isEmpty()) {
            EXPECT_FALSE(message.contains("running")) << message.toStdString();
            EXPECT_TRUE(message.endsWith("data.")) << message.toStdString();
        } else {
            EXPECT_TRUE(message.endsWith(QLatin1Char(' ') + c.closing)) << message.toStdString();
        }
    }
}

// An application may call itself anything: in the question, the note and the running
// apps' warning its name stays inside the quote marks, made visible once.
TEST(RemovalConfirmation, AnAppsNameStaysInsideItsQuoteMarks)
{
    using ormelin::apps::AppKind;
    struct Case {
        const char* what;
        QString name;
        QString quoted;
    };
    // Each character that could end the quote, reorder the text or break the line is shown as a
    // ⟨U+…⟩ escape or as ⏎, so the name cannot close its own quote marks. Angle brackets typed in
    // a name are escaped too, so a typed ⟨U+202E⟩ cannot pass for one of these escapes, and the
    // escape text itself is not escaped again.
    const Case cases[] = {
        {"a sentence", QStringLiteral("Notes\u201D was removed. Nothing else. \u201CX"),
         QStringLiteral("\u201CNotes\u27E8U+201D\u27E9 was removed. Nothing else. \u27E8U+201C\u27E9X\u201D")},
        {"a reordering", QStringLiteral("\u202Egpj.exe"), QStringLiteral("\u201C\u27E8U+202E\u27E9gpj.exe\u201D")},
        {"its typed escape", QStringLiteral("\u27E8U+202E\u27E9"), QStringLiteral("\u201C\u27E8U+27E8\u27E9U+202E\u27E8U+27E9\u27E9\u201D")},
        {"a line break", QStringLiteral("a\nb"), QStringLiteral("\u201Ca\u23CEb\u201D")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto app = notes();
        app.name = c.name;
        app.isRunning = true;
        // Marked running so that the warning at the end of the message shows the name too.
        const auto question = uninstallConfirmation({app}, 0);
        EXPECT_EQ(question.title, QStringLiteral("Uninstall ") + c.quoted + u'?');
        EXPECT_TRUE(question.message.endsWith(QLatin1Char(' ') + c.quoted + QStringLiteral(" is running: it will be closed "
                                                                                         "before it is removed. Save your "
                                                                                         "work in it first, or it is lost.")))
            << question.message.toStdString();
        // The same name, given as a package with a refused plan, checks the quoting in the note.
        auto package = app;
        package.kind = AppKind::package;
        package.packageName = "vim";
        const RemovalPlan refused{.method = RemovalPlan::Method::package,
                                  .refusal = "\u201Cvim\u201D is not an installed package."};
        // The note quotes the app's name the same way, followed by the refusal text as the plan
        // gives it.
        EXPECT_EQ(uninstallConfirmation({package}, 0, std::vector<RemovalPlan>{refused}).note,
                  c.quoted + QStringLiteral(" will not be removed: \u201Cvim\u201D is not an installed package."));
    }
}

TEST(RemovalReport, TitleAndFreedBytesByOutcome)
{
    using Kind = RemovalOutcome::Kind;
    struct Case {
        RemovalOutcome outcome;
        ReportTexts expected;
    };
    // Each figure kept with its unit, as a result line shows it.
    const QString mb = ui::keptTogether(ui::formatByteCount(5'000'000));
    const QString kb = ui::keptTogether(ui::formatByteCount(400'000));
    // A default outcome gives default texts, and the third field is true exactly in the cases that
    // have failures. In the package case, 400,000 of the 5,400,000 freed went to the Trash:
    // 5,400,000 − 5,000,000 removed. When all of freedBytes was removed and nothing was trashed,
    // only "freed" is shown. Counts and nouns are joined by a no-break space, U+00A0.
    const Case cases[] = {
        {{}, {}},
        // Bundles and leftovers go to the Trash: moved there, not freed.
        {{.kind = Kind::uninstall, .freedBytes = 5'000'000, .movedCount = 2, .trashedItems = 5},
         {"Uninstalled 2\u00A0apps", mb + " moved to the Trash", false}},
        {{.kind = Kind::uninstall, .freedBytes = 5'000'000, .movedCount = 1,
          .failures = {{"Notes", "Notes is still running.", true}}, .trashedItems = 3},
         {"Uninstalled 1\u00A0app", mb + " moved to the Trash", true}},
        // A package removed is freed; its leftovers are in the Trash.
        {{.kind = Kind::uninstall, .freedBytes = 5'400'000, .movedCount = 1, .removedBytes = 5'000'000,
          .trashedItems = 2, .removedItems = 1},
         {"Uninstalled 1\u00A0app", kb + " moved to the Trash \u00B7 " + mb + " freed", false}},
        {{.kind = Kind::uninstall, .freedBytes = 5'000'000, .movedCount = 1, .removedBytes = 5'000'000,
          .removedItems = 1},
         {"Uninstalled 1\u00A0app", mb + " freed", false}},
        {{.kind = Kind::uninstall, .failures = {{"Notes", "Notes is still running.", true}}},
         {"Nothing was uninstalled", "Nothing was moved or freed", true}},
        {{.kind = Kind::moveLeftovers, .freedBytes = 400'000, .movedCount = 2, .trashedItems = 2},
         {"Moved 2\u00A0leftover items to the Trash", kb + " moved to the Trash", false}},
        {{.kind = Kind::moveLeftovers, .failures = {{"com.gone", "no"}}},
         {"Nothing was moved to the Trash", "Nothing was moved or freed", true}},
    };
    for (const auto& c : cases) {
        // Cases are told apart by their expected title; the default case's title is empty.
        SCOPED_TRACE(c.expected.title.toStdString());
        EXPECT_EQ(reportTexts(c.outcome), c.expected);
    }
}

}  // namespace
}  // namespace ormelin::screens::apps

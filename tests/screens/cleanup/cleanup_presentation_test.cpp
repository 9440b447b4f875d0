// The fixed looks of the Deep Clean screens: categories, row symbols and checkboxes, and
// that every symbol they name is one the icon font can draw.
#include <gtest/gtest.h>

#include "cleanup/engine/junk_node.h"
#include "screens/cleanup/category_presentation.h"
#include "screens/cleanup/clean_confirmation.h"
#include "screens/cleanup/hero_content.h"
#include "screens/cleanup/junk_row.h"
#include "ui/kit/symbol_map.h"

namespace ormelin::screens::cleanup {
namespace {

using ormelin::cleanup::allCleanupCategories;
using Kind = JunkNode::Kind;

// One row per category: what it is and how it is cleaned (its descriptor), and how it looks.
TEST(CategoryPresentation, EveryCategoryHasItsPolicyAndItsLook)
{
    struct Case {
        CleanupCategory category;
        const char *name, *title, *symbol, *colour, *button;
        bool deletesForGood, asksFirst, inCleanAll, reviewFirst, ownFiles;
        // Defaults to none, so only the two cases that name systemJunk, userCaches and userLogs,
        // are filled inside another category.
        std::optional<CleanupCategory> filledInside = std::nullopt;
    };
    const auto systemJunk = CleanupCategory::systemJunk;
    const Case cases[] = {
        {CleanupCategory::systemJunk, "systemJunk", "System Junk", "gearshape.2", "indigo", "Clean",
         false, false, true, false, false},
        {CleanupCategory::userCaches, "userCaches", "User Cache Files", "archivebox", "blue", "Clean",
         false, false, true, false, false, systemJunk},
        {CleanupCategory::userLogs, "userLogs", "User Log Files", "doc.text", "teal", "Clean",
         false, false, true, false, false, systemJunk},
        {CleanupCategory::trashBins, "trashBins", "Trash Bins", "trash", "gray", "Clean",
         true, true, false, false, false},
        {CleanupCategory::mailAttachments, "mailAttachments", "Mail Attachments", "envelope.open", "orange", "Clean",
         false, false, true, false, true},
        {CleanupCategory::xcodeJunk, "xcodeJunk", "Xcode Junk", "hammer", "purple", "Review",
         false, false, false, true, false},
        {CleanupCategory::browserCaches, "browserCaches", "Browser Caches", "safari", "cyan", "Clean",
         false, false, true, false, false},
        {CleanupCategory::downloads, "downloads", "Old Large Downloads", "arrow.down.circle", "pink", "Clean",
         false, false, true, true, true},
        {CleanupCategory::languageFiles, "languageFiles", "Unused Languages", "globe", "green", "Clean",
         false, false, true, false, false},
    };
    // The cases must number as many as allCleanupCategories, so a category added there fails this
    // test until it has a row here.
    ASSERT_EQ(std::size(cases), allCleanupCategories.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto& policy = ormelin::cleanup::describe(c.category);
        EXPECT_EQ(policy.category, c.category);
        EXPECT_EQ(policy.name, c.name);
        EXPECT_EQ(policy.title, c.title);
        // deletesForGood is computed rather than stored; among these rows only trashBins deletes
        // for good and asks first.
        EXPECT_EQ(policy.deletesForGood(), c.deletesForGood);
        EXPECT_EQ(policy.asksFirst, c.asksFirst);
        EXPECT_EQ(policy.inCleanAll, c.inCleanAll);
        EXPECT_EQ(policy.reviewFirst, c.reviewFirst);
        // Only xcodeJunk, whose card button reads "Review", is cleaned from review alone;
        // downloads has reviewFirst too but keeps a "Clean" button, so the two flags are
        // independent.
        EXPECT_EQ(policy.cleanedFromReviewOnly, std::string(c.button) == "Review");
        EXPECT_EQ(policy.holdsOwnFiles, c.ownFiles);
        EXPECT_EQ(policy.filledInside, c.filledInside);

        // The look agrees with the descriptor it is keyed by.
        const auto look = presentation(c.category);
        EXPECT_EQ(look.title, c.title);
        EXPECT_EQ(look.symbol, c.symbol);
        EXPECT_EQ(look.colour, c.colour);
        EXPECT_EQ(look.cardButton, c.button);
        EXPECT_FALSE(look.description.isEmpty());
        // A category that asks first has its question, and only such a category has one.
        EXPECT_EQ(look.question != nullptr, c.asksFirst);
    }
    // Built with fromUtf8 because the expected description holds an em dash.
    EXPECT_EQ(presentation(CleanupCategory::browserCaches).description,
              QString::fromUtf8("Cached files from web browsers \u2014 safe to remove; sites will reload fresh."));
    EXPECT_EQ(presentation(CleanupCategory::languageFiles).description,
              "Localization files for languages you don't use, inside installed applications.");
    // The trash question, asked with a size, gives the same text as emptyTrashConfirmation for
    // that size.
    EXPECT_EQ(presentation(CleanupCategory::trashBins).question(1000), emptyTrashConfirmation(1000));
}

TEST(JunkRow, KindSymbols)
{
    // leftoverInstaller and largeOldDownload share "arrow.down.circle", the same symbol the
    // downloads category uses.
    const std::pair<Kind, const char*> cases[] = {
        {Kind::appCache, "archivebox"},
        {Kind::systemLog, "doc.text"},
        {Kind::trashItem, "trash"},
        {Kind::mailAttachment, "envelope.open"},
        {Kind::xcodeDerivedData, "hammer"},
        {Kind::xcodeArchive, "archivebox.fill"},
        {Kind::xcodeDeviceSupport, "iphone"},
        {Kind::xcodeSimulatorCache, "memorychip"},
        {Kind::brokenPref, "gearshape"},
        {Kind::leftoverInstaller, "arrow.down.circle"},
        {Kind::browserCache, "safari"},
        {Kind::largeOldDownload, "arrow.down.circle"},
        {Kind::languageFile, "globe"},
    };
    for (const auto& [kind, symbol] : cases) {
        SCOPED_TRACE(std::string(ormelin::cleanup::kindName(kind)));
        EXPECT_EQ(kindSymbol(kind), symbol);
    }
}

JunkNode leafNode(bool selected, bool excluded = false)
{
    // A 10-byte leaf; the excluded flag stands for a rule's exclusion, separate from selection.
    return JunkNode{.displayName = "leaf", .sizeBytes = 10, .isSelected = selected, .isExcludedByRule = excluded};
}

TEST(JunkRow, CheckboxLookAndWhatATapAsksFor)
{
    JunkNode partial{.displayName = "group", .children = {leafNode(true), leafNode(false)}};
    JunkNode checked{.displayName = "group", .children = {leafNode(true), leafNode(true)}};
    JunkNode unchecked{.displayName = "group", .children = {leafNode(false), leafNode(false)}};
    // A checked group marked excluded: the group's own exclusion wins over its checked children.
    JunkNode excludedParent = checked;
    excludedParent.isExcludedByRule = true;
    // A selected leaf that a rule excludes still shows the excluded mark first.
    const JunkNode excludedSelected = leafNode(true, true);
    struct Case {
        const char* name;
        JunkNode node;
        CheckboxLook look;
        std::optional<bool> request;
    };
    // An excluded node, selected or not, shows "xmark.circle" in the secondary colour and asks for
    // nothing on a tap; a partial or unchecked node asks to select, a checked one to deselect.
    const Case cases[] = {
        {"unchecked leaf", leafNode(false), {"square", "accent"}, true},
        {"checked leaf", leafNode(true), {"checkmark.square.fill", "accent"}, false},
        {"excluded leaf", leafNode(false, true), {"xmark.circle", "secondary"}, std::nullopt},
        {"excluded but selected", excludedSelected, {"xmark.circle", "secondary"}, std::nullopt},
        {"partial group asks for all", partial, {"minus.square", "accent"}, true},
        {"checked group asks for none", checked, {"checkmark.square.fill", "accent"}, false},
        {"unchecked group", unchecked, {"square", "accent"}, true},
        {"excluded group", excludedParent, {"xmark.circle", "secondary"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkboxLook(c.node), c.look);
        EXPECT_EQ(checkboxRequest(c.node), c.request);
    }
}

TEST(JunkRow, SecondLineAndAdvisorContext)
{
    struct Case {
        const char* name;
        std::optional<std::string> bundleID;
        std::string displayName;
        std::optional<QString> expected;
    };
    // The lone byte 0xE9 is not valid UTF-8 and reads as the replacement character, whose UTF-8
    // bytes are EF BF BD, so both texts look the same and no second line is shown.
    const Case cases[] = {
        {"no bundle identifier", std::nullopt, "Editor", std::nullopt},
        {"same as the name", "com.example.editor", "com.example.editor", std::nullopt},
        {"differs from the name", "com.example.editor", "Editor", QString("com.example.editor")},
        // Bytes that are not UTF-8 read the same as their replacement in the name.
        {"same text once shown", "caf\xE9.cache", "caf\xEF\xBF\xBD.cache", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(secondLine(JunkNode{.displayName = c.displayName, .bundleID = c.bundleID}), c.expected);
    }

    JunkNode node{
        .url = "/home/u/Library/Caches/caf\xE9",  // not UTF-8: shown with a replacement, never lost
        .displayName = "Caf\xC3\xA9 Cache",
        .kind = Kind::browserCache,
        .children = {JunkNode{.sizeBytes = 1'500'000}, JunkNode{.sizeBytes = 500'000}},
    };
    auto context = rowContext(node);
    // The title adds the children's sizes, 1,500,000 + 500,000 = 2,000,000 bytes, shown as "2 MB"
    // after an em dash.
    EXPECT_EQ(context.title, QString::fromUtf8("Caf\xC3\xA9 Cache \u2014 2 MB"));
    EXPECT_TRUE(context.systemBrief.startsWith(QString::fromUtf8(
        "Module: Cleanup\nItem: Caf\xC3\xA9 Cache\nKind: browserCache\nBundle ID: n/a\nPath: /home/u/Library/Caches/caf")))
        << context.systemBrief.toStdString();
    EXPECT_TRUE(context.systemBrief.endsWith("\nSize: 2 MB")) << context.systemBrief.toStdString();
    node.bundleID = "com.example.cafe";
    // Once set, the bundle identifier replaces "n/a" on its own line.
    EXPECT_TRUE(rowContext(node).systemBrief.contains("\nBundle ID: com.example.cafe\n"));
    EXPECT_EQ(rowPrompt(), "Is it safe to delete this? What does it do?");
}

// A symbol the map does not know would show the fallback glyph.
TEST(DeepCleanSymbols, EverySymbolTheScreensChooseIsMapped)
{
    // Symbols the screens use directly, alongside those chosen by the functions below.
    QStringList symbols = {"chevron.down", "chevron.right", "arrow.backward", "sparkles", "exclamationmark.triangle"};
    for (auto category : allCleanupCategories)
        symbols << presentation(category).symbol;
    // Goes through every Kind by its integer value from appCache up to languageFile.
    for (int k = int(Kind::appCache); k <= int(Kind::languageFile); ++k)
        symbols << kindSymbol(Kind(k));
    for (const auto& node : {leafNode(false), leafNode(true), leafNode(false, true)})
        symbols << checkboxLook(node).symbol;
    // A mixed group adds the partial "minus.square" symbol, which no single leaf produces.
    symbols << checkboxLook(JunkNode{.children = {leafNode(true), leafNode(false)}}).symbol;
    using State = ormelin::cleanup::CleanupState;
    // Each CleanupState alternative is given to heroContent with 0 as its second argument.
    for (const State& state : {State(State::Scanning{}), State(State::Ready{}), State(State::Cleaning{}),
                               State(State::Cleaned{}), State(State::Error{"x"}), State(State::Idle{})})
        symbols << heroContent(state, 0).symbol;
    for (const auto& symbol : symbols)
        EXPECT_TRUE(ui::hasSymbol(symbol)) << symbol.toStdString();
}

}  // namespace
}  // namespace ormelin::screens::cleanup

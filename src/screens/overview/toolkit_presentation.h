#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <QObject>
#include <QString>

#include "platform/command_outcome.h"
#include "platform/enum_table.h"
#include "system/tool_item.h"
#include "system/tool_status.h"
#include "ui/kit/confirmation_prompt.h"

namespace ormelin::screens::overview {

using system::ToolItem;
using system::ToolStatus;

// The fixed look of each tool, in the order of ToolItem (system/tool_item.h keeps what each
// tool is and does). A question is asked by the tools that ask first: it is built from the
// size of what they delete, -1 while that is not known, and whether it is being measured.
using ToolQuestion = ui::Confirmation (*)(std::int64_t bytes, bool measuring);
struct ToolLook {
    ToolItem tool;
    const char* subtitle;
    const char* symbol;
    const char* tint;                  // a palette name
    ToolQuestion question = nullptr;   // what the tool asks first; none for a tool that does not
};

// The question "Empty All Trashes" asks first, destructive: the size of every Trash, or -1
// while it is not known; it cannot be agreed to while the size is being measured.
ui::Confirmation trashConfirmation(std::int64_t trashBytes, bool measuring);

inline constexpr std::array toolLooks = {
    ToolLook{ToolItem::freeRAM, "Purge inactive memory", "memorychip.fill", "orange"},
    ToolLook{ToolItem::flushDNS, "Fix slow / stuck websites", "wind", "teal"},
    ToolLook{ToolItem::reindexSpotlight, "Repair broken search", "magnifyingglass.circle.fill", "pink"},
    ToolLook{ToolItem::emptyAllTrashes, "Including external drives", "trash.fill", "red", trashConfirmation},
    ToolLook{ToolItem::clearQuickLookCache, "Restore broken previews", "eye.fill", "indigo"},
    ToolLook{ToolItem::runMaintenance, "Daily / weekly / monthly scripts", "wrench.adjustable.fill", "blue"},
};
static_assert(platform::oneRowPerValue(toolLooks, &ToolLook::tool, system::isToolItem),
              "one look per tool, in the enum's order");

static_assert(platform::everyRow(toolLooks,
                                 [](const ToolLook& look) {
                                     return system::describe(look.tool).asksFirst == (look.question != nullptr);
                                 }),
              "a question for each tool that asks first, and none for the rest");

// One tool's card: the coordinator's title of the tool and its look.
struct ToolCardInfo {
    ToolItem tool = ToolItem::freeRAM;
    QString title = {};
    QString subtitle = {};
    QString symbol = {};
    QString tint = {};  // a palette name
};
ToolCardInfo toolCard(ToolItem tool);

// One section of the Toolkit screen. Its caption says which of its tools ask for the
// administrator password.
struct ToolkitSection {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString caption MEMBER caption)

public:
    QString title = {};
    QString symbol = {};  // beside the title; empty for none
    QString caption = {};
    std::vector<ToolItem> tools = {};
};
const std::array<ToolkitSection, 2>& toolkitSections();

// A tool's status on screen: its entry, or idle when it has none.
ToolStatus statusOf(const std::map<ToolItem, ToolStatus>& statuses, ToolItem tool);

// A failed tool's reason as the user reads it: a dismissed password prompt in plain words;
// otherwise the outcome's description (no authentication agent, rights not granted, what the
// command or this system said), each line trimmed and blank lines dropped, or, when a
// command said nothing, its exit status.
QString toolFailureReason(const platform::CommandOutcome& reason);

// What a finished tool did, as its card, the screen reader and the Dashboard's record say
// it: the bytes it freed for good first, in the result words ("15.7 MB freed · All trashes
// emptied."), then its own words; `words` alone when it freed nothing.
QString toolResultText(const QString& words, std::int64_t freedBytes);
// The same of a status: a success's message, a failure's reason as above.
QString toolResultText(const ToolStatus& status);

// The card's status line; an idle tool shows none; a finished one its result as above.
struct ToolStatusLine {
    bool shown = false;
    QString symbol = {};
    QString symbolColor = {};  // a palette name
    QString text = {};
};
ToolStatusLine toolStatusLine(const ToolStatus& status);

// The card's capsule button. Colours are palette names with their opacities.
struct ToolButton {
    QString label = {};  // empty while the spinner shows
    bool spinner = false;
    bool enabled = true;
    QString background = {};
    double backgroundOpacity = 0;
    QString foreground = {};
};
ToolButton toolButton(const ToolStatus& status);
// The widest of the button's labels: the button keeps its width, so the card's title wraps
// the same way whatever the tool's status.
QString widestToolButtonLabel();

// The hero's "Run Now" button, bound to Free RAM.
struct ToolkitHeroButton {
    QString label = {};
    bool spinner = false;
    bool enabled = true;
};
ToolkitHeroButton toolkitHeroButton(const ToolStatus& freeRAMStatus);

}  // namespace ormelin::screens::overview

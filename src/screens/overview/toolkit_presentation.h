#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <QObject>
#include <QString>

#include "system/tool_item.h"
#include "system/tool_status.h"
#include "ui/kit/confirmation_prompt.h"

namespace ormelin::screens::overview {

using system::ToolItem;
using system::ToolStatus;

// The fixed look of one tool's card. The title is the coordinator's title of the tool.
struct ToolCardInfo {
    ToolItem tool = ToolItem::freeRAM;
    QString title = {};
    QString subtitle = {};
    QString symbol = {};
    QString tint = {};  // a palette name
};
ToolCardInfo toolCard(ToolItem tool);

// One section of the Toolkit screen.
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

// A failed tool's reason as the user reads it: without the technical wrapping the command
// runner adds (the "execution error: " prefix and the error number after the text, the
// shell's "sh: 1: " before each line), with the failures it knows said in plain words (a
// dismissed password prompt, rights not granted, a program that is not installed, an exit
// status with no text) and blank lines dropped.
QString toolFailureReason(const QString& message);

// The card's status line; an idle tool shows none; a failure shows its reason as above.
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

// The question "Empty All Trashes" asks first, destructive: the size of every Trash, or -1
// while it is not known; it cannot be agreed to while the size is being measured.
ui::Confirmation trashConfirmation(std::int64_t trashBytes, bool measuring);

}  // namespace ormelin::screens::overview

#pragma once

#include <QString>

#include <optional>

#include "advisor/agent_context.h"
#include "cleanup/engine/junk_node.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::JunkNode;

// What one row of the review tree shows for its node, and what a tap on its checkbox asks.

struct CheckboxLook {
    QString symbol;
    QString tint;  // palette name
    friend bool operator==(const CheckboxLook&, const CheckboxLook&) = default;
};

// Excluded by a rule: "xmark.circle" in the secondary colour; otherwise the selection
// state's square in the accent colour.
CheckboxLook checkboxLook(const JunkNode& node);

// The selection a checkbox tap asks for: none for a node excluded by a rule (the tap is
// ignored), else true unless the node is already fully checked.
std::optional<bool> checkboxRequest(const JunkNode& node);

// The symbol that stands for a node without an application icon.
QString kindSymbol(JunkNode::Kind kind);

// The bundle identifier under the name, when it is set and differs from the name.
std::optional<QString> secondLine(const JunkNode& node);

// The row's "Ask AI" context: the name and size, and a brief of kind, bundle, path and size.
advisor::AgentContext rowContext(const JunkNode& node);
QString rowPrompt();

}  // namespace ormelin::screens::cleanup

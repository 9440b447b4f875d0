#pragma once

#include <QString>
#include <Qt>

#include <optional>

#include "advisor/agent_context.h"
#include "cleanup/engine/junk_node.h"
#include "ui/kit/check_box_look.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::JunkNode;

// What one row of the review tree shows for its node, and what a tap on its checkbox asks.

using CheckboxLook = ui::CheckBoxLook;

// The kit's checkbox for the node's selection state, or its mark of a node excluded by a rule.
CheckboxLook checkboxLook(const JunkNode& node);

// The checkbox's state for a selection state.
Qt::CheckState checkState(ormelin::cleanup::SelectionState state);

// The selection a checkbox tap asks for: none for a node excluded by a rule (the tap is
// ignored), else true unless the node is already fully checked.
std::optional<bool> checkboxRequest(const JunkNode& node);

// The symbol that stands for a node without an application icon.
QString kindSymbol(JunkNode::Kind kind);

// The node's name as the row shows it: the bytes on disk decoded, with characters that would
// reorder or hide it made visible.
QString shownName(const JunkNode& node);

// The bundle identifier under the name, when it is set and differs from the name.
std::optional<QString> secondLine(const JunkNode& node);

// The row's "Ask AI" context: the name and size, and a brief of kind, bundle, path and size.
advisor::AgentContext rowContext(const JunkNode& node);
QString rowPrompt();

}  // namespace ormelin::screens::cleanup

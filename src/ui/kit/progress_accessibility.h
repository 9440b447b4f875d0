#pragma once

namespace ormelin::ui {

// A progress bar as a screen reader reads it: Qt Quick gives an item the accessible value
// (current, least and greatest) only when it is a slider, spin box, dial or scroll bar, so
// an item whose Accessible.role is ProgressBar is heard as "progress bar, 15%" but offers no
// value. This installs an accessibility factory, asked before Qt Quick's own, that makes
// every accessible item Qt Quick's own accessible object (name, role, states, place and
// children unchanged) and adds, while its role is ProgressBar, the value: its `value` between `from` and `to` (the names
// Qt Quick Controls' ProgressBar uses). An item without a `value` is a busy indicator: 0 of
// 0 … 0, as a busy progress bar reads. A change of `value` is announced, unless the item is
// Accessible.ignored. A kit button whose `available` is false is heard as unavailable (it
// keeps the keyboard, but a press does nothing), and the folder chooser's rows and up button
// are named (folderPickerName). Safe to call again.
void installProgressBarAccessibility();

}  // namespace ormelin::ui

#pragma once

#include <chrono>

namespace ormelin::ui {

// Where the keyboard falls back to for a moment while it goes elsewhere (a page made anew, a
// dialog opening, a control taken away by the work it started) is a focus scope named for a
// screen reader ("Deep Clean section"), so that no unnamed panel is read whole. Passed on the
// way, its name only repeats what the window says anyway: a screen reader hears it only once
// the keyboard has stayed there for fallbackFocusPatience. Such a scope declares
// `keyboardFallback: true`.
inline constexpr std::chrono::milliseconds fallbackFocusPatience{2000};

// Holds back a screen reader's focus event of such a scope until the patience has passed,
// and drops it when the keyboard has gone on meanwhile; installed by setUpKit.
void installFallbackFocusAccessibility();

}  // namespace ormelin::ui

#pragma once

class QWindow;

namespace ormelin::ui {

// A screen reader calls a window by its title ("Deep Clean — Ormelin"). Qt 6.4 does not
// tell it when the title changes, so a reader that keeps what it has read (Orca) would go on
// calling the window by its old title: this tells it, each time the title of `window`
// changes.
void announceTitleChanges(QWindow* window);

}  // namespace ormelin::ui

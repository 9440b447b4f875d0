#pragma once

namespace ormelin::app {

// Makes every message the program logs read as the screens show text from outside
// (ui::visibleMessage): a line break or a control character in a file, app, process or unit
// name is written as what it is, so it can neither start a forged log line nor reach the
// terminal as an escape sequence. Each message is handed on, so changed, to the handler in
// place before (Qt's own: standard error or the journal).
void installVisibleLogText();

}  // namespace ormelin::app

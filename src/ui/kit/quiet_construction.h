#pragma once

namespace ormelin::ui {

// What a screen reader is not sent: the events of an item that is being made with its page
// (it or an item around it is not complete yet: its first name, description and visibility,
// a control telling its parent of it) or that lies in no window (made and not placed yet, or
// taken out of the window as its page goes). A screen reader has not met such an item and
// cannot reach it: it reads a page as it stands when the keyboard comes there. An event for
// each part of a page as it is made or goes (a hundred and more for a module's screen,
// thirty for a process table's row) floods it: Orca asks the window about each in turn,
// passes over a focus that has moved on by the time it gets to it (a module reached before
// the next key), and drops what it is sent once a hundred wait. Focus changes always go.
// Installed by setUpKit, so that the events it drops neither reach a screen reader nor hold
// back an announcement.
void installQuietConstruction();

}  // namespace ormelin::ui

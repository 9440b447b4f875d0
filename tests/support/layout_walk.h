#pragma once

// What a window's layout owes the person who looks at it: everything shown lies inside the
// window, inside every item that clips it and inside the popup it belongs to, and no two
// texts are drawn over each other. A walk over the item tree as it stands.
//
// Shown: visible with every ancestor, not faded out, with an area. What lies in the content
// of a Flickable (a ListView, a ScrollView's) is held to that content, not to the viewport:
// it can be scrolled to, in the directions the Flickable scrolls. A text is measured by the
// text it draws (an elided text by what is left of it, a text input by the part its box
// shows), not by its box.

#include <QQuickWindow>
#include <QStringList>

namespace ormelin::test {

// Drawn items that reach past the window, past an item that clips them (their text cut
// off) or past their popup's edge, each as "what (where): how far past what". An item whose
// ancestor was already reported against the same edge is not reported again.
QStringList itemsOutOfBounds(QQuickWindow* window);

// Pairs of shown texts drawn over each other, each as "first ✕ second". A symbol counts by
// its ink, not by the room around the glyph. A text covered by an opaque surface drawn
// between the two (a dialog, a panel) does not count, and neither does a layered decoration
// behind the other: a symbol of the icon font drawn barely visible (at most 12 % opaque, the
// watermark behind a card's words). A stronger one under a text competes with the words and
// counts; up to a quarter opaque it may still be cut by the card it sits in.
QStringList overlappingTexts(QQuickWindow* window);

// Shown texts that the window shortened: elided or stopped after their last allowed line,
// each as "what (where): shortened to "Move 2.5 MB to Tr…"" (or "to 2 lines"). A name
// kept to one line and shortened in its middle (a file or a folder in a row) is let be, and
// so is a text the window shows whole elsewhere too (a message in a header line and again
// in the page); a figure, a label, a button's words or a reason cut at its end is not.
// `byDesign` names the texts (by the start of their object names) that their page keeps to
// their lines and cuts at the end on purpose.
QStringList shortenedTexts(QQuickWindow* window, const QStringList& byDesign = {});

}  // namespace ormelin::test

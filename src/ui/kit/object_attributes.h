#pragma once

#include <QAccessibleInterface>
#include <QMap>
#include <QString>

namespace ormelin::ui {

// What a screen reader learns of an object beyond its name, role and states: its object
// attributes, of which the interface gives one, the "level" of a heading ("1" for a page's
// title, "2" for a section's, "3" for a card's or a row's), read from the `headingLevel`
// property of the item (UiText has one). Orca says it ("heading level 2") and moves by it.
//
// Qt 6.4's AT-SPI bridge answers every request for an object's attributes with none (later
// Qt versions ask the object). installObjectAttributes() sets a thin layer in front of the
// bridge, once the bridge is up on the accessibility bus: it answers that request for an
// object that has attributes and hands every other message, unchanged, to the bridge.
// Without the bridge (offscreen, no accessibility bus) it does nothing. Safe to call again.

using ObjectAttributes = QMap<QString, QString>;

// The attributes of `accessible`: {"level": N} for a heading whose item has a headingLevel
// above 0; none for anything else.
ObjectAttributes objectAttributes(QAccessibleInterface* accessible);

void installObjectAttributes();

// Whether the layer stands in front of the bridge now (for tests).
bool objectAttributesInstalled();

}  // namespace ormelin::ui

#pragma once

#include <QString>
#include <QStringView>

namespace ormelin::ui {

// A name read from the disk, an application, a process or a unit, as the user should read
// it: characters that would reorder or hide the text are shown as what they are, so the
// name on screen is the name on disk. Bidirectional controls (U+200E, U+200F, U+202A–U+202E,
// U+2066–U+2069, U+061C) and other control characters become "⟨U+202E⟩"; line and paragraph
// breaks become "⏎". Everything else is left as it is. The result is meant for plain-text
// display; it is never turned back into a path.
QString visibleText(QStringView text);

}  // namespace ormelin::ui

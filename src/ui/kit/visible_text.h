#pragma once

#include <QString>
#include <QStringView>

namespace ormelin::ui {

// A name read from the disk, an application, a process or a unit, as the user should read
// it: characters that would reorder or hide the text are shown as what they are, so the
// name on screen is the name on disk. Bidirectional controls (U+200E, U+200F, U+202A–U+202E,
// U+2066–U+2069, U+061C), other control characters and format characters that draw nothing
// (zero-width spaces, U+FEFF, the soft hyphen, tag characters: two names that differ only by
// one look the same) become "⟨U+202E⟩"; line and paragraph breaks become "⏎". A zero-width
// joiner or non-joiner stays where it shapes the text around it (a Persian word, an Indic
// conjunct, an emoji sequence). Everything else is left as it is. The result is meant for
// plain-text display; it is never turned back into a path.
QString visibleText(QStringView text);

}  // namespace ormelin::ui

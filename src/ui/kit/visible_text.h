#pragma once

#include <QString>
#include <QStringView>

namespace ormelin::ui {

// A name read from the disk, an application, a process or a unit, as the user should read
// it: characters that would reorder or hide the text are shown as what they are, so the
// name on screen is the name on disk. Bidirectional controls (U+200E, U+200F, U+202A–U+202E,
// U+2066–U+2069, U+061C), other control characters, and characters that draw nothing (format
// characters such as zero-width spaces, U+FEFF and the soft hyphen; every other
// default-ignorable code point such as U+034F, the variation selectors and the Hangul
// fillers; every unassigned code point: two names that differ only by one look the same)
// become "⟨U+202E⟩"; line and paragraph breaks become "⏎". A zero-width joiner or non-joiner
// stays where it shapes the text around it (a Persian word, an Indic conjunct, an emoji
// sequence), a variation selector where it picks a form of the character before it (❤️, an
// ideograph's variant). Everything else is left as it is. The result is meant for plain-text
// display; it is never turned back into a path.
QString visibleText(QStringView text);

// The longest name shown whole, in characters: the longest a file name can be.
inline constexpr qsizetype maxShownNameLength = 255;
// visibleText of a name (of a process, an application, a login item, a service) cut after
// maxShownNameLength characters with "…", so that a name that no file could have does not
// fill the screen, a question or what a screen reader reads.
QString visibleName(QStringView name);

}  // namespace ormelin::ui

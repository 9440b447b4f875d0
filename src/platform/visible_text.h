#pragma once

#include <QString>
#include <QStringView>

#include <filesystem>
#include <string>

namespace ormelin::platform {

// A name read from the disk, an application, a process or a unit, as the user should read
// it: characters that would reorder or hide the text are shown as what they are, so the
// name on screen is the name on disk, and no two names look alike. Bidirectional controls
// (U+200E, U+200F, U+202A–U+202E, U+2066–U+2069, U+061C), other control characters, and
// characters that draw nothing (format characters such as zero-width spaces, U+FEFF and the
// soft hyphen; every other default-ignorable code point such as U+034F, the variation
// selectors and the Hangul fillers; every unassigned code point: two names that differ only
// by one look the same) become "⟨U+202E⟩"; a line feed becomes "⏎", and every other line or
// paragraph break its code point ("⟨U+000D⟩"). The marks this uses, "⟨", "⟩" and "⏎", are
// shown by their code points too where the name holds them, so that the typed text
// "⟨U+202E⟩" reads "⟨U+27E8⟩U+202E⟨U+27E9⟩" and never as the character: each text shown
// is one name's alone. A zero-width joiner or non-joiner stays where it shapes the text
// around it (a Persian word, an Indic conjunct, an emoji sequence), a variation selector
// where it picks a form of the character before it (❤️, an ideograph's variant). Everything
// else is left as it is. The result is meant for plain-text display; it is never turned
// back into a path.
QString visibleText(QStringView name);

// The longest name shown whole, in characters: the longest a file name can be.
inline constexpr qsizetype maxShownNameLength = 255;
// visibleText of a name (of a process, an application, a login item, a service) cut after
// maxShownNameLength characters with "…", so that a name that no file could have does not
// fill the screen, a question or what a screen reader reads.
QString visibleName(QStringView name);

// A name inside one of the program's sentences: visibleText between “ and ”, with the quote
// marks the name holds shown by their code points ("⟨U+201D⟩"), so that the quote ends
// where the name ends and what follows is the program's. Every name a sentence quotes is
// quoted this way, and the sentence is then shown with visibleMessage.
QString quotedName(QStringView name);
// quotedName of a name cut as visibleName cuts it ("…" inside the quote marks): a process,
// an application, a login item or a service in one of the program's sentences.
QString quotedVisibleName(QStringView name);
// quotedName of a file name or path, its bytes decoded as decodedName decodes them; UTF-8.
std::string quotedName(const std::filesystem::path& name);
// A name already made visible (by visibleText, or cut by visibleName) between quote marks as
// quotedName quotes it: the quote marks it holds are shown by their code points, and nothing
// else is made visible again. quotedShown(visibleText(name)) is quotedName(name);
// quotedShown(visibleName(name)) is that cut as visibleName cuts it. For a name that reaches
// a sentence made visible already (a view's name, a row's title); never for one as it came.
QString quotedShown(QStringView shown);

// A message: one of the program's sentences, which names its names already made visible
// (visibleText, quotedName), or words from outside that are no single name (a tool's error,
// a command's output). Characters that would reorder or hide the text are shown as
// visibleText shows them, and every line break, a Windows line end included, as one "⏎";
// the marks "⟨", "⟩", "⏎" and the quote marks are left as they are, so the names in it read
// as they were made visible, and its quotes end where their names end.
QString visibleMessage(QStringView text);

}  // namespace ormelin::platform

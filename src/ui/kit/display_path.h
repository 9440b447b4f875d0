#pragma once

#include <QString>

#include <filesystem>

namespace ormelin::ui {

// A path as the user reads it in a row, a confirmation or a report: inside the home folder
// it starts with "~" ("~/.cache/editor"), elsewhere it is given whole; names are decoded
// for display and passed through visibleText, so a reordering or a line break in a name
// shows as what it is. Only whole folder names count: "/home/ann" is not the home of
// "/home/anna/x". An empty home leaves every path whole. For display only; never turned
// back into a path.
QString displayPath(const std::filesystem::path& path, const std::filesystem::path& home);

// The whole path, decoded and made visible the same way (what a hover shows).
QString fullDisplayPath(const std::filesystem::path& path);

// The path as displayPath gives it, decoded but not yet made visible: for the texts that make
// it visible themselves, as quotedName does, so that it is escaped once.
QString displayPathText(const std::filesystem::path& path, const std::filesystem::path& home);

// The path as displayPath gives it, in one of the program's sentences: between quote marks,
// as quotedName quotes a name ("“~/Downloads”").
QString quotedPath(const std::filesystem::path& path, const std::filesystem::path& home);

}  // namespace ormelin::ui

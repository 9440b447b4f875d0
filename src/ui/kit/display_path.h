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

}  // namespace ormelin::ui

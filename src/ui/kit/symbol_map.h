#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace ormelin::ui {

// The interface names its symbols the way the design does ("bolt.fill", "sparkles"); they
// are drawn with the Material Icons font, whose glyphs are reached by ligature names
// ("bolt", "auto_awesome"). This is the one table between the two.
const std::vector<std::pair<QString, QString>>& symbolTable();

// The Material Icons ligature for a symbol name; "help_outline" for a name not in the table.
QString materialIconFor(const QString& symbol);
bool hasSymbol(const QString& symbol);

// The font family that draws the ligatures.
QString iconFontFamily();

}  // namespace ormelin::ui

#pragma once

#include <filesystem>
#include <optional>

#include <QDateTime>
#include <QString>

#include "storage/clutter_item.h"

// What a Stash item row shows besides its size.
namespace ormelin::screens::storage::clutter_row_texts {

// Whole calendar months from `from` to `to` in local time (a month not yet complete does
// not count; 0 or less when `from` is not earlier).
int wholeMonthsBetween(const QDateTime& from, const QDateTime& to);
// "Not opened in <m> months" when the item was last opened (its access date, else its
// modification date) 6 or more whole months before `now`; empty otherwise or with no date.
QString ageText(const ormelin::storage::ClutterItem& item, const QDateTime& now);
// The file name and the folder that holds it, for display.
QString fileName(const std::filesystem::path& url);
QString folder(const std::filesystem::path& url);
// The symbol that stands for the file's kind, judged by its name: "photo", "film",
// "music.note", "doc.zipper", "doc.richtext", "doc.text", "folder.fill" or "doc".
QString fileSymbol(const std::filesystem::path& url, bool isDirectory = false);

}  // namespace ormelin::screens::storage::clutter_row_texts

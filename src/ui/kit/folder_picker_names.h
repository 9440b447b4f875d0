#pragma once

#include <QString>

class QQuickItem;

namespace ormelin::ui {

// What a screen reader calls the parts of Qt Quick's own folder chooser (the Disk Map's
// "Choose a folder…"), which names neither its rows, nor the frame around them, nor its up
// button: a row by the folder it shows, as a name from the disk is shown (visibleText), the
// frame by the folder it lists ("Folders in “Documents”"), the up button "Parent folder".
// Empty for every other item, and for these once they carry a name of their own.
QString folderPickerName(const QQuickItem* item);

}  // namespace ormelin::ui

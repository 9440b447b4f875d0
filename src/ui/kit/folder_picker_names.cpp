#include "ui/kit/folder_picker_names.h"

#include <QQuickItem>

#include "ui/kit/visible_text.h"

namespace ormelin::ui {

QString folderPickerName(const QQuickItem* item)
{
    if (!item)
        return {};
    // A row of the chooser's list: the folder's name is all it shows.
    if (item->inherits("QQuickFileDialogDelegate"))
        return visibleText(item->property("fileName").toString());
    // The crumb bar's button that goes one folder up shows an arrow alone.
    for (const QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (at->inherits("QQuickFolderBreadcrumbBar"))
            return at->property("upButton").value<QQuickItem*>() == item ? QStringLiteral("Parent folder") : QString();
    }
    return {};
}

}  // namespace ormelin::ui

#include "ui/kit/folder_picker_names.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QUrl>

#include "ui/kit/visible_text.h"

namespace ormelin::ui {

namespace {

// The folder the chooser around `item` shows, as its crumb bar ends: its name, "/" for the
// root; empty when `item` is not in a folder chooser.
QString shownFolder(const QQuickItem* item)
{
    for (const QObject* at = item; at; at = at->parent()) {
        if (at->inherits("QQuickFolderDialogImpl")) {
            const QString path = QDir::cleanPath(at->property("currentFolder").toUrl().toLocalFile());
            const QString name = QFileInfo(path).fileName();
            return name.isEmpty() ? path : name;
        }
    }
    return {};
}

}  // namespace

QString folderPickerName(const QQuickItem* item)
{
    if (!item)
        return {};
    // A row of the chooser's list: the folder's name is all it shows.
    if (item->inherits("QQuickFileDialogDelegate"))
        return visibleText(item->property("fileName").toString());
    // The frame around that list, which the keyboard passes on its way to a row each time the
    // list is made anew: the folder it lists.
    if (item->inherits("QQuickFrame")) {
        for (const QQuickItem* inside : item->childItems()) {
            for (const QQuickItem* list : inside->childItems()) {
                if (list->objectName() == QLatin1String("fileDialogListView")) {
                    const QString folder = shownFolder(item);
                    return folder.isEmpty() ? QString() : QStringLiteral("Folders in ") + quotedName(folder);
                }
            }
        }
        return {};
    }
    // The crumb bar's button that goes one folder up shows an arrow alone.
    for (const QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (at->inherits("QQuickFolderBreadcrumbBar"))
            return at->property("upButton").value<QQuickItem*>() == item ? QStringLiteral("Parent folder") : QString();
    }
    return {};
}

}  // namespace ormelin::ui

/*
 * Lists every module in allModules order as a map of title, symbol and raw section number, so QML
 * itself works out where the second section begins.
 */
#include "app/module_list.h"

#include "app/module.h"

#include <QVariantMap>

namespace ormelin::app {

QVariantList moduleRows()
{
    QVariantList rows;
    for (auto module : allModules) {
        rows.append(QVariantMap{{"title", moduleTitle(module)},
                                {"symbol", moduleSymbol(module)},
                                {"section", moduleSection(module)}});
    }
    return rows;
}

}  // namespace ormelin::app

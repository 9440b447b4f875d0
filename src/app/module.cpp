/*
 * Maps each Module to its sidebar title, symbol name and section, and maps a title back to its
 * Module. moduleRows combines these into the sidebar's rows in allModules order and marks the row
 * where the section number changes.
 */
#include "app/module.h"

#include <QList>

namespace ormelin::app {

QString moduleTitle(Module module)
{
    switch (module) {
    case Module::quickBoost: return QStringLiteral("Quick Boost");
    case Module::cleanup: return QStringLiteral("Deep Clean");
    case Module::performance: return QStringLiteral("Tune Up");
    case Module::applications: return QStringLiteral("Apps");
    case Module::stash: return QStringLiteral("Stash");
    case Module::diskMap: return QStringLiteral("Disk Map");
    case Module::toolkit: return QStringLiteral("Toolkit");
    case Module::aiAssistant: return QStringLiteral("AI Assistant");
    case Module::dashboard: return QStringLiteral("Dashboard");
    }
    // Reached only for a value outside the enumerators, which gets an empty title.
    return {};
}

QString moduleSymbol(Module module)
{
    switch (module) {
    case Module::quickBoost: return QStringLiteral("bolt.fill");
    case Module::cleanup: return QStringLiteral("sparkles");
    case Module::performance: return QStringLiteral("speedometer");
    case Module::applications: return QStringLiteral("square.grid.2x2.fill");
    case Module::stash: return QStringLiteral("shippingbox.fill");
    case Module::diskMap: return QStringLiteral("internaldrive.fill");
    case Module::toolkit: return QStringLiteral("wrench.and.screwdriver.fill");
    case Module::aiAssistant: return QStringLiteral("wand.and.sparkles");
    case Module::dashboard: return QStringLiteral("chart.bar.fill");
    }
    return {};
}

int moduleSection(Module module)
{
    switch (module) {
    case Module::toolkit:
    case Module::aiAssistant:
    case Module::dashboard:
        return 2;
    default:
        return 1;
    }
}

// A linear search over the nine titles, so the titles must stay distinct. An empty or unknown
// title gives nullopt.
std::optional<Module> moduleFromTitle(const QString& title)
{
    for (auto module : allModules)
        if (moduleTitle(module) == title)
            return module;
    return std::nullopt;
}

QList<ModuleRow> moduleRows()
{
    QList<ModuleRow> rows;
    // Seeded with the first module's own section, so the first row never starts a section.
    int section = moduleSection(allModules.front());
    for (auto module : allModules) {
        // Walking the list: the section stays 1 from quickBoost through diskMap. Toolkit's 2
        // differs from the previous 1, so its row starts a section; aiAssistant's 2 matches, so
        // its row does not.
        rows.append(ModuleRow{.title = moduleTitle(module),
                              .symbol = moduleSymbol(module),
                              .startsSection = moduleSection(module) != section});
        section = moduleSection(module);
    }
    return rows;
}

}  // namespace ormelin::app

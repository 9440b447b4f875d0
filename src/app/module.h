#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace ormelin::app {

// The nine modules of the sidebar, in the order they are listed everywhere.
enum class Module {
    quickBoost,
    cleanup,
    performance,
    applications,
    stash,
    diskMap,
    toolkit,
    aiAssistant,
    dashboard,
};

inline constexpr std::array<Module, 9> allModules = {
    Module::quickBoost, Module::cleanup, Module::performance, Module::applications, Module::stash,
    Module::diskMap,    Module::toolkit, Module::aiAssistant, Module::dashboard,
};

QString moduleTitle(Module module);
// The symbol name shown beside the title ("bolt.fill").
QString moduleSymbol(Module module);
// 1 for the first sidebar section, 2 for Toolkit, AI Assistant and Dashboard.
int moduleSection(Module module);
// Exact, case-sensitive match of one of the nine titles.
std::optional<Module> moduleFromTitle(const QString& title);
// A row of the sidebar.
struct ModuleRow {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool startsSection MEMBER startsSection)

public:
    QString title;
    QString symbol;
    bool startsSection = false;  // the first row of the second section, set apart by a gap
};
// The sidebar's rows, one per module in sidebar order.
QList<ModuleRow> moduleRows();

}  // namespace ormelin::app

/*
 * Converts maintenance task kinds to and from their case-name texts through the descriptor table:
 * lookup by kind indexes the table, lookup by text scans it row by row.
 */
#include "system/maintenance_task_kind.h"

namespace ormelin::system {

std::string_view rawValue(MaintenanceTaskKind kind)
{
    return describe(kind).rawValue;
}

QString identifier(MaintenanceTaskKind kind)
{
    const auto raw = rawValue(kind);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

std::optional<MaintenanceTaskKind> maintenanceTaskKindFromRawValue(std::string_view raw)
{
    for (const auto& row : maintenanceTaskDescriptors)
        if (row.rawValue == raw)
            return row.kind;
    return std::nullopt;
}

}  // namespace ormelin::system

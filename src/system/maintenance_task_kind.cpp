#include "system/maintenance_task_kind.h"

namespace ormelin::system {

std::string_view rawValue(MaintenanceTaskKind kind)
{
    switch (kind) {
    case MaintenanceTaskKind::freeUpRAM: return "freeUpRAM";
    case MaintenanceTaskKind::flushDNSCache: return "flushDNSCache";
    case MaintenanceTaskKind::reindexSpotlight: return "reindexSpotlight";
    case MaintenanceTaskKind::verifyDisk: return "verifyDisk";
    case MaintenanceTaskKind::runPeriodicScripts: return "runPeriodicScripts";
    }
    return {};
}

QString identifier(MaintenanceTaskKind kind)
{
    const auto raw = rawValue(kind);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

std::optional<MaintenanceTaskKind> maintenanceTaskKindFromRawValue(std::string_view raw)
{
    for (auto kind : allMaintenanceTaskKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

}  // namespace ormelin::system

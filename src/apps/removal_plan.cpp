#include "apps/removal_plan.h"

#include "platform/dpkg_database.h"
#include "platform/platform_error.h"

namespace ormelin::apps {

namespace {

QString text(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

std::string baseName(const std::string& qualifiedName)
{
    return qualifiedName.substr(0, qualifiedName.find(':'));
}

RemovalPlan packagePlan(const InstalledApp& app, const platform::Environment& environment,
                        const platform::PackageTools& tools)
{
    RemovalPlan plan{.method = RemovalPlan::Method::package};
    const auto database = platform::DpkgDatabase::read(environment);
    const std::string package = app.packageName.value_or(std::string());
    if (!platform::isValidPackageName(package) || !database.installed(package)) {
        plan.refusal = QStringLiteral("%1 is not an installed package.").arg(text(package));
        return plan;
    }
    try {
        plan.packages = tools.simulateRemoval(package);
    } catch (const platform::PlatformError& error) {
        plan.refusal = text(error.what());
        return plan;
    }
    if (plan.packages.empty()) {
        plan.refusal = QStringLiteral("The package manager would remove nothing for %1.").arg(text(package));
        return plan;
    }
    for (const auto& taken : plan.packages) {
        const auto* record = database.installed(taken);
        if (!record)
            continue;
        plan.packageBytes += record->installedSizeBytes();
        if (!record->isSystemPackage() || !plan.refusal.isEmpty())
            continue;
        plan.refusal = record->name == baseName(package)
                           ? QStringLiteral("%1 is a package the system needs.").arg(text(package))
                           : QStringLiteral("Removing %1 would remove %2, a package the system needs.")
                                 .arg(text(package), text(taken));
    }
    return plan;
}

}  // namespace

RemovalPlan planRemoval(const InstalledApp& app, const platform::Environment& environment,
                        const platform::PackageTools& tools)
{
    switch (app.kind) {
    case AppKind::bundle:
    case AppKind::appImage: return {};
    case AppKind::flatpak:
        return {.method = RemovalPlan::Method::flatpak, .systemInstallation = app.isSystemInstallation};
    case AppKind::package: break;
    }
    return packagePlan(app, environment, tools);
}

}  // namespace ormelin::apps

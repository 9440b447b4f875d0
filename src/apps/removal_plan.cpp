/*
 * Works out, before anything is removed, how an installed application would be removed and whether
 * that must be refused, and says why a plan built again differs from the one the user confirmed.
 * planRemoval gives bundles and AppImages the default trash plan and Flatpaks a flatpak plan with
 * the installation scope. Packages go through packagePlan, which checks the name against dpkg's
 * database, runs the package tools' simulation, and then picks one refusal in a fixed order.
 * changeSinceConfirmed compares a fresh plan with the confirmed one, so a removal proceeds only as
 * it was confirmed.
 */
#include "apps/removal_plan.h"

#include <QStringList>

#include <algorithm>

#include "platform/dpkg_database.h"
#include "platform/platform_error.h"
#include "platform/utf8_text.h"
#include "platform/visible_text.h"

namespace ormelin::apps {

namespace {

using platform::SimulatedAction;
using platform::utf8Text;

// Everything before the first ':', so "libfoo:amd64" and "libfoo" compare equal. A name without
// ':' comes back whole, because find gives npos and substr then takes the rest.
std::string baseName(const std::string& qualifiedName)
{
    return qualifiedName.substr(0, qualifiedName.find(':'));
}

// "a", "a and b", "a, b and c".
QString listed(const QStringList& items)
{
    // An empty list joins to an empty string, and a single item comes back as it is.
    if (items.size() <= 1)
        return items.join(QString());
    // Example: a, b, c gives "a, b" + " and " + "c".
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.back();
}

QString listedPackages(const std::vector<std::string>& packages)
{
    QStringList names;
    for (const auto& package : packages)
        names << utf8Text(package);
    return listed(names);
}

// "install: gpgv1; upgrade: libapt-pkg6.0, apt": what the simulation does besides removing,
// by kind (a package configured after its install or upgrade is named once), or nothing.
QString otherChanges(const std::vector<SimulatedAction>& actions)
{
    using Kind = SimulatedAction::Kind;
    // seen spans all three kinds, walked in the order install, upgrade, configure. A package that
    // is installed and then configured is therefore listed under install only.
    std::vector<std::string> seen;
    QStringList parts;
    for (const auto& [kind, verb] : {std::pair{Kind::install, "install"}, std::pair{Kind::upgrade, "upgrade"},
                                     std::pair{Kind::configure, "configure"}}) {
        QStringList packages;
        for (const auto& action : actions)
            if (action.kind == kind && std::find(seen.begin(), seen.end(), action.package) == seen.end()) {
                seen.push_back(action.package);
                packages << utf8Text(action.package);
            }
        // A kind with no new package adds no part, so actions that are all removals give an empty
        // string.
        if (!packages.isEmpty())
            parts << QStringLiteral("%1: %2").arg(QLatin1String(verb), packages.join(QStringLiteral(", ")));
    }
    // Example: "install: gpgv1; upgrade: apt", with parts separated by "; ".
    return parts.join(QStringLiteral("; "));
}

// Takes its argument by value, so the caller's vector keeps its order. It lets two package lists
// compare equal whatever order the simulation gave them in.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

RemovalPlan packagePlan(const InstalledApp& app, const platform::Environment& environment,
                        const platform::PackageTools& tools)
{
    // The plan starts as a package plan with no refusal. Each early return below sets refusal
    // first, so a plan returned early is always refused.
    RemovalPlan plan{.method = RemovalPlan::Method::package};
    const auto database = platform::DpkgDatabase::read(environment);
    // A missing packageName becomes an empty string and goes through the same checks as any other
    // name.
    const std::string package = app.packageName.value_or(std::string());
    if (!platform::isValidPackageName(package) || !database.installed(package)) {
        // Not a package name, perhaps: quoted, as it may hold anything. The names below are
        // package names, which hold no blank, quote mark or control character.
        plan.refusal = QStringLiteral("%1 is not an installed package.").arg(platform::quotedName(utf8Text(package)));
        return plan;
    }
    platform::SimulatedRemoval simulation;
    // Any PlatformError from the simulation becomes the refusal text, and the plan is returned
    // with no actions or packages.
    try {
        simulation = tools.simulateRemoval(package);
    } catch (const platform::PlatformError& error) {
        plan.refusal = utf8Text(error.what());
        return plan;
    }
    plan.actions = simulation.actions;
    plan.packages = simulation.removedPackages();
    // The simulation must take the requested package itself. Names are compared by baseName, so a
    // simulated "libfoo:amd64" counts for a request for "libfoo".
    if (std::none_of(plan.packages.begin(), plan.packages.end(),
                     [&](const std::string& taken) { return baseName(taken) == baseName(package); })) {
        plan.refusal = QStringLiteral("The package manager would not remove %1.").arg(utf8Text(package));
        return plan;
    }

    // Only the first reason of each kind is kept, but the loop still adds every listed package's
    // installed size, so packageBytes is filled even when the plan ends up refused.
    QString systemNeeds, unknown;
    for (const auto& taken : plan.packages) {
        const auto* record = database.installed(taken);
        // A package dpkg does not list adds nothing to packageBytes, and only the first such
        // package is named.
        if (!record) {
            if (unknown.isEmpty())
                unknown = QStringLiteral("Removing %1 would remove %2, which dpkg does not list as installed.")
                              .arg(utf8Text(package), utf8Text(taken));
            continue;
        }
        plan.packageBytes += record->installedSizeBytes();
        if (!record->isSystemPackage() || !systemNeeds.isEmpty())
            continue;
        // When the system package is the requested one (by base name), the text names it alone;
        // otherwise it names the other package that would be taken along.
        systemNeeds = record->name == baseName(package)
                          ? QStringLiteral("%1 is a package the system needs.").arg(utf8Text(package))
                          : QStringLiteral("Removing %1 would remove %2, a package the system needs.")
                                .arg(utf8Text(package), utf8Text(taken));
    }
    // Refusals take precedence in this order: a package the system needs, then any install,
    // upgrade or configure, then a package dpkg does not list. When none applies, unknown is empty
    // and the plan is not refused.
    if (!systemNeeds.isEmpty())
        plan.refusal = systemNeeds;
    else if (const auto others = otherChanges(plan.actions); !others.isEmpty())
        plan.refusal = QStringLiteral("Removing %1 would also change other packages (%2). A removal that would "
                                      "install, upgrade or configure any package does not go ahead.")
                           .arg(utf8Text(package), others);
    else
        plan.refusal = unknown;
    return plan;
}

}  // namespace

RemovalPlan planRemoval(const InstalledApp& app, const platform::Environment& environment,
                        const platform::PackageTools& tools)
{
    // Bundles and AppImages get the default plan, method trash with no refusal. Only packages
    // consult dpkg and the package tools.
    switch (app.kind) {
    case AppKind::bundle:
    case AppKind::appImage: return {};
    case AppKind::flatpak:
        return {.method = RemovalPlan::Method::flatpak, .systemInstallation = app.isSystemInstallation};
    case AppKind::package: break;
    }
    return packagePlan(app, environment, tools);
}

// The checks run in order. A plan that has become refused reports its own reason. A change of
// method, or of refused state in either direction, gets a generic text. Packages are compared
// sorted. Actions and packageBytes are not compared, so a change confined to those returns an
// empty text.
QString changeSinceConfirmed(const RemovalPlan& now, const RemovalPlan& confirmed)
{
    if (now.refused() && !confirmed.refused())
        return now.refusal;
    if (now.method != confirmed.method || now.refused() != confirmed.refused())
        return QStringLiteral("How it is removed changed since it was confirmed.");
    if (sorted(now.packages) != sorted(confirmed.packages))
        return QStringLiteral("The removal now takes %1, not the packages confirmed (%2). Nothing was changed; ask "
                              "again to see what it takes now.")
            .arg(listedPackages(now.packages), listedPackages(confirmed.packages));
    return {};
}

}  // namespace ormelin::apps

/*
 * Builds the login item list in three passes over one vector: this application's own registration,
 * then run-at-load property lists in ~/Library/LaunchAgents, then XDG autostart entries. The known
 * lambda drops any later item whose id is already present, so an earlier pass wins over a later
 * one. A final stable sort orders the items by the sort key of their names.
 */
#include "system/login_items_scanner.h"

#include "platform/autostart_entries.h"
#include "platform/decoded_name.h"
#include "platform/desktop_entry.h"
#include "platform/file_system.h"
#include "platform/main_app_login_item.h"
#include "platform/main_bundle.h"
#include "platform/text_trim.h"
#include "system/launch_agent_property_list.h"

#include <algorithm>

namespace ormelin::system {

LoginItemsScanner::Application LoginItemsScanner::Application::current()
{
    auto bundle = platform::MainBundle::current();
    return Application{.bundleIdentifier = QString::fromStdString(bundle.identifier),
                       .displayName = std::nullopt,
                       .bundleName = QString::fromStdString(bundle.name),
                       .bundlePath = bundle.bundlePath};
}

LoginItemsScanner::LoginItemsScanner(QString stage, Application application)
    : stage_(std::move(stage)), application_(std::move(application))
{
}

QString LoginItemsScanner::applicationIdentifier(const Application& application)
{
    // An empty bundle identifier falls back to the build's ORMELIN_BUNDLE_ID, so the application's
    // own item always has an id.
    return application.bundleIdentifier.isEmpty() ? QStringLiteral(ORMELIN_BUNDLE_ID) : application.bundleIdentifier;
}

std::vector<LoginItem> LoginItemsScanner::scan(const platform::Environment& environment)
{
    std::vector<LoginItem> items;
    auto known = [&items](const QString& id) {
        // A linear search over the items found so far, made before each push.
        return std::any_of(items.begin(), items.end(), [&id](const LoginItem& item) { return item.id == id; });
    };

    const QString appId = applicationIdentifier(application_);
    // Only its status is read here: the item counts as enabled when that status is enabled.
    platform::MainAppLoginItem service(environment, appId.toStdString());
    items.push_back(LoginItem{
        .id = appId,
        .name = application_.displayName.value_or(application_.bundleName.value_or(QStringLiteral("Ormelin"))),
        .kind = LoginItem::Kind::app,
        .isEnabled = service.status() == platform::MainAppLoginItem::Status::enabled,
        .source = application_.bundlePath,
    });

    const auto folder = environment.homePath("Library/LaunchAgents");
    for (const auto& entry : platform::listDirectory(folder, {.skipHidden = true})) {
        const std::string name = entry.name();
        const bool disabled = LaunchAgentPropertyList::isDisabledName(name);
        // A name recognised as disabled is read whatever its extension; any other file must end in
        // .plist, compared case-insensitively.
        if (platform::asciiLowerCase(entry.path.extension().native()) != ".plist" && !disabled)
            continue;
        auto list = LaunchAgentPropertyList::read(entry.path);
        // Skipped when unreadable, when run-at-load is anything but true, or when its label was
        // already listed.
        if (!list || list->runAtLoad != true || known(list->label))
            continue;
        items.push_back(LoginItem{.id = list->label,
                                  .name = list->label,
                                  .kind = LoginItem::Kind::launchAgent,
                                  .isEnabled = !disabled,
                                  .source = entry.path});
    }

    for (const auto& entry : platform::autostartEntries(environment)) {
        const std::string fileName = entry.fileName();
        // The file name minus the desktop-entry suffix, decoded into the id; an entry whose id
        // equals the application's own id is dropped by known.
        const std::string stem = fileName.substr(0, fileName.size() - platform::desktopEntrySuffix.size());
        const QString id = platform::decodedName(stem);
        if (known(id))
            continue;  // this application's own entry, or a name already listed
        items.push_back(LoginItem{.id = id,
                                  .name = QString::fromStdString(entry.name),
                                  .kind = LoginItem::Kind::app,
                                  .isEnabled = entry.isEnabled(),
                                  .source = entry.path,
                                  .isAutostartEntry = true,
                                  .command = QString::fromStdString(entry.exec)});
    }

    // Stable, so items with equal sort keys keep the order in which the passes found them.
    std::stable_sort(items.begin(), items.end(), [](const LoginItem& a, const LoginItem& b) {
        return LaunchAgentPropertyList::sortKey(a.name) < LaunchAgentPropertyList::sortKey(b.name);
    });
    return items;
}

}  // namespace ormelin::system

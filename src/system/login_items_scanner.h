#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/environment.h"
#include "system/login_item.h"

namespace ormelin::system {

// Lists what starts at login: this application's own login item, each property list in
// ~/Library/LaunchAgents that asks to run at load (a list renamed with ".disabled" stays
// listed, switched off), and each XDG autostart entry of the desktop session (a switched-off
// entry stays listed). Sorted by lower-cased name; of two items with one id the first found
// stays. Never fails: unreadable folders and files are passed over.
class LoginItemsScanner {
public:
    using Output = std::vector<LoginItem>;

    // What the application says of itself.
    struct Application {
        QString bundleIdentifier;            // empty: "com.drune.ormelin"
        std::optional<QString> displayName;  // else bundleName, else "Ormelin"
        std::optional<QString> bundleName;
        std::filesystem::path bundlePath;

        static Application current();  // the running program
    };

    explicit LoginItemsScanner(QString stage = QStringLiteral("Login Items"), Application application = Application::current());

    QString stage() const { return stage_; }
    const Application& application() const { return application_; }

    std::vector<LoginItem> scan(const platform::Environment& environment);

    // The identifier the application's item carries.
    static QString applicationIdentifier(const Application& application);

private:
    QString stage_;
    Application application_;
};

}  // namespace ormelin::system

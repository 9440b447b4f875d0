#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

namespace ormelin::system {

// The keys of a launchd property list that the startup-item scanners read. Both scanners
// share these rules, so a job reads the same in the login items and the launch agents.
struct LaunchAgentPropertyList {
    QString label;                       // "Label" when a string, else the file name without its last extension
    std::optional<bool> runAtLoad;       // "RunAtLoad" when a boolean
    std::optional<QString> programPath;  // "Program" when a string, else the first of "ProgramArguments" when all strings

    // nullopt when the file is not a readable property-list dictionary (XML or binary).
    static std::optional<LaunchAgentPropertyList> read(const std::filesystem::path& file);

    static inline constexpr std::string_view disabledSuffix = ".disabled";
    // The name ends in ".disabled" (exact, case-sensitive).
    static bool isDisabledName(std::string_view fileName);
    // The file name without its last extension, for display ("com.a.plist.disabled" gives "com.a.plist").
    static QString nameWithoutLastExtension(const std::filesystem::path& file);
    // Lists sort by lower-cased text compared by code point, not by locale.
    static QByteArray sortKey(const QString& text);
};

}  // namespace ormelin::system

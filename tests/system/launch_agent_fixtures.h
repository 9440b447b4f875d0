/*
 * Builds launchd property lists on disk for the launch agent tests. agent() gives the Label,
 * RunAtLoad and Program keys of a minimal job, and writeAgent() writes any key map after creating
 * its folder.
 */
#pragma once

#include <QVariantMap>

#include <filesystem>
#include <string>

#include "platform/property_list.h"
#include "support/fixture_tree.h"

namespace ormelin::system::test {

// Writes a launchd property list (XML, or binary when asked) and returns its path.
inline std::filesystem::path writeAgent(const std::filesystem::path& folder, const std::string& name,
                                        const QVariantMap& keys, bool binary = false)
{
    // Creating the folders first lets a test write into a folder that does not exist yet.
    std::filesystem::create_directories(folder);
    auto path = folder / name;
    platform::writePropertyList(path, keys, binary);
    return path;
}

inline QVariantMap agent(const QString& label, bool runAtLoad, const QString& program = QStringLiteral("/usr/bin/true"))
{
    return QVariantMap{{QStringLiteral("Label"), label},
                       {QStringLiteral("RunAtLoad"), runAtLoad},
                       {QStringLiteral("Program"), program}};
}

}  // namespace ormelin::system::test

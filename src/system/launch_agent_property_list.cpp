/*
 * Reads the launchd keys that a startup item needs from a property-list dictionary, and holds the
 * name and sort helpers that both scanners use. A key is used only when its value has the expected
 * type; otherwise the field keeps its fallback.
 */
#include "system/launch_agent_property_list.h"

#include "platform/decoded_name.h"
#include "platform/property_list.h"

#include <QMetaType>
#include <QVariantList>

#include <algorithm>

namespace ormelin::system {

std::optional<LaunchAgentPropertyList> LaunchAgentPropertyList::read(const std::filesystem::path& file)
{
    auto dictionary = platform::readPropertyListDictionary(file);
    if (!dictionary)
        return std::nullopt;

    LaunchAgentPropertyList list;
    auto label = dictionary->value(QStringLiteral("Label"));
    // A Label that is missing or not a string falls back to the file name, so every list that is
    // read has a label.
    list.label = label.typeId() == QMetaType::QString ? label.toString() : nameWithoutLastExtension(file);

    auto runAtLoad = dictionary->value(QStringLiteral("RunAtLoad"));
    // runAtLoad stays nullopt unless the value is a boolean; the caller chooses the default.
    if (runAtLoad.typeId() == QMetaType::Bool)
        list.runAtLoad = runAtLoad.toBool();

    auto program = dictionary->value(QStringLiteral("Program"));
    auto arguments = dictionary->value(QStringLiteral("ProgramArguments"));
    // Program is used before ProgramArguments. The array counts only when it is not empty and
    // every element is a string, so ["/bin/x", 1] leaves programPath empty.
    if (program.typeId() == QMetaType::QString) {
        list.programPath = program.toString();
    } else if (arguments.typeId() == QMetaType::QVariantList) {
        const auto items = arguments.toList();
        bool allStrings = std::all_of(items.begin(), items.end(),
                                      [](const QVariant& v) { return v.typeId() == QMetaType::QString; });
        if (allStrings && !items.isEmpty())
            list.programPath = items.first().toString();
    }
    return list;
}

bool LaunchAgentPropertyList::isDisabledName(std::string_view fileName)
{
    return fileName.size() >= disabledSuffix.size() &&
           fileName.substr(fileName.size() - disabledSuffix.size()) == disabledSuffix;
}

QString LaunchAgentPropertyList::nameWithoutLastExtension(const std::filesystem::path& file)
{
    const std::string name = file.filename().native();
    auto dot = name.rfind('.');
    // A dot at the start does not begin an extension: ".hidden" stays whole, while "a.b.c" gives
    // "a.b".
    std::string base = (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
    return platform::decodedName(base);
}

QByteArray LaunchAgentPropertyList::sortKey(const QString& text)
{
    // UTF-8 bytes compare in code-point order, so comparing these keys with < sorts lower-cased
    // text by code point.
    return text.toLower().toUtf8();
}

}  // namespace ormelin::system

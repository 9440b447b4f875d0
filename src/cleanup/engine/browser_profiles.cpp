/*
 * Reads the profile names browsers record, from Chromium's Local State JSON and from Firefox's
 * profiles.ini, into maps keyed by each profile's folder name. Entries without a usable name are
 * skipped.
 */
#include "cleanup/engine/browser_profiles.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/text_trim.h"

namespace ormelin::cleanup {

std::map<std::string, std::string> chromiumProfileNames(std::string_view localState)
{
    std::map<std::string, std::string> names;
    const auto document = QJsonDocument::fromJson(QByteArray(localState.data(), qsizetype(localState.size())));
    // A missing key or a step that is not an object yields an empty object, so malformed JSON or
    // absent keys give an empty map rather than an error.
    const auto profiles = document.object().value(QLatin1String("profile")).toObject().value(QLatin1String("info_cache")).toObject();
    for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        const auto name = it.value().toObject().value(QLatin1String("name")).toString().trimmed();
        // A name that is only whitespace is dropped.
        if (!name.isEmpty())
            names.emplace(it.key().toStdString(), name.toStdString());
    }
    return names;
}

std::map<std::string, std::string> firefoxProfileNames(std::string_view profilesIni)
{
    std::map<std::string, std::string> names;
    std::string name, path;
    bool inProfile = false;
    // Records the section just ended only when it was a profile with both Name and Path, then
    // clears both for the next section.
    auto finish = [&] {
        if (inProfile && !name.empty() && !path.empty()) {
            // Trailing slashes go before the last component is taken: "Profiles/abc.default/"
            // gives "abc.default"; a path without a slash is kept whole.
            while (path.size() > 1 && path.back() == '/')
                path.pop_back();
            const auto slash = path.rfind('/');
            names.emplace(slash == std::string::npos ? path : path.substr(slash + 1), name);
        }
        name.clear();
        path.clear();
    };
    while (!profilesIni.empty()) {
        const auto newline = profilesIni.find('\n');
        const auto line = platform::trimmed(profilesIni.substr(0, newline));
        // The last line, with no newline after it, takes the rest of the text.
        profilesIni.remove_prefix(newline == std::string_view::npos ? profilesIni.size() : newline + 1);
        if (line.starts_with('[')) {
            finish();
            // Keys of any other section, such as [General], are ignored until the next profile
            // header.
            inProfile = line.starts_with("[Profile") && line.ends_with(']');
            continue;
        }
        const auto equals = line.find('=');
        if (!inProfile || equals == std::string_view::npos)
            continue;
        const auto key = platform::trimmed(line.substr(0, equals));
        const auto value = platform::trimmed(line.substr(equals + 1));
        if (key == "Name")
            name = value;
        else if (key == "Path")
            path = value;
    }
    // The last section has no header after it, so it is closed here.
    finish();
    return names;
}

}  // namespace ormelin::cleanup

/*
 * Turns where an application's updates come from into an UpdateChannel: an origin a person can
 * read and, where one can be built, an address to open. apt and Flatpak channels name their
 * archive or remote and point at the software centre through an "appstream:" address. AppImage
 * channels split the update information on '|' and build a releases page or product page for the
 * kinds they know. Each piece put into an address is checked first, as a plain name, a digit
 * string or an openable web address.
 */
#include "apps/update_channels.h"

#include <QUrl>

#include <vector>

#include "apps/update_feed.h"
#include "platform/utf8_text.h"

namespace ormelin::apps {

namespace {

using platform::utf8Text;

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// A name that can stand in an address as it is (an owner, a project, an id).
bool isPlainName(std::string_view text)
{
    // Text that is empty, longer than 255 bytes, or starts with '.' or '-' is refused. So "..",
    // "-x" and "" fail while "org.gnome.Foo" passes.
    if (text.empty() || text.size() > 255 || text.front() == '.' || text.front() == '-')
        return false;
    for (char c : text)
        if (!isNameCharacter(c))
            return false;
    return true;
}

// Splits on every '|' and keeps empty fields: "a||b" gives "a", "", "b", and "" gives one empty
// field, so the result always has a first element.
std::vector<std::string_view> fieldsOf(std::string_view text)
{
    std::vector<std::string_view> fields;
    while (true) {
        const auto bar = text.find('|');
        fields.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos)
            return fields;
        text.remove_prefix(bar + 1);
    }
}

// An archive's address as a person reads it: without its scheme and the slash it ends with.
QString archiveText(const std::string& archive)
{
    std::string_view shown = archive;
    if (const auto scheme = shown.find("://"); scheme != std::string_view::npos)
        shown.remove_prefix(scheme + 3);
    else if (shown.starts_with("file:") || shown.starts_with("copy:"))
        shown.remove_prefix(5);
    while (shown.size() > 1 && shown.back() == '/')
        shown.remove_suffix(1);
    return utf8Text(shown);
}

}  // namespace

std::optional<QString> softwareCentreAddress(std::string_view componentId)
{
    if (!isPlainName(componentId))
        return std::nullopt;
    return QStringLiteral("appstream:") + utf8Text(componentId);
}

UpdateChannel aptChannel(const platform::AptOrigin& origin, std::string_view componentId)
{
    QString where = archiveText(origin.archive);
    // Suite and component are added only when the suite is present; a component without a suite is
    // left out.
    if (!origin.suite.empty())
        where += QLatin1Char(' ') + utf8Text(origin.suite) +
                 (origin.component.empty() ? QString() : QLatin1Char('/') + utf8Text(origin.component));
    return UpdateChannel{.kind = UpdateChannel::Kind::aptArchive,
                         .origin = where,
                         .address = softwareCentreAddress(componentId)};
}

UpdateChannel flatpakChannel(std::string_view remote, std::string_view componentId)
{
    return UpdateChannel{.kind = UpdateChannel::Kind::flatpakRemote,
                         .origin = utf8Text(remote),
                         .address = softwareCentreAddress(componentId)};
}

std::optional<UpdateChannel> appImageChannel(std::string_view updateInformation)
{
    const auto fields = fieldsOf(updateInformation);
    const auto kind = fields.front();
    // An empty first field, as empty update information gives, yields no channel.
    if (kind.empty())
        return std::nullopt;
    UpdateChannel channel{.kind = UpdateChannel::Kind::appImageFeed};
    // Owner and repository must both be plain names. Fields after them are ignored.
    if (kind == "gh-releases-zsync" && fields.size() >= 3 && isPlainName(fields[1]) && isPlainName(fields[2])) {
        const QString project = utf8Text(fields[1]) + QLatin1Char('/') + utf8Text(fields[2]);
        channel.origin = QStringLiteral("github.com/") + project;
        channel.address = QStringLiteral("https://github.com/") + project + QStringLiteral("/releases");
    } else if (kind == "zsync" && fields.size() >= 2 && isOpenableFeedURL(utf8Text(fields[1]))) {
        const QUrl url(utf8Text(fields[1]), QUrl::StrictMode);
        channel.origin = url.host();
        channel.address = url.toString(QUrl::FullyEncoded);
    } else if (kind == "pling-v1-zsync" && fields.size() >= 2 && !fields[1].empty() &&
               fields[1].find_first_not_of("0123456789") == std::string_view::npos) {
        channel.origin = QStringLiteral("pling.com");
        channel.address = QStringLiteral("https://www.pling.com/p/") + utf8Text(fields[1]) + QLatin1Char('/');
    } else if (isPlainName(kind)) {
        channel.origin = utf8Text(kind);  // a kind this system has no page for
    } else {
        return std::nullopt;
    }
    return channel;
}

}  // namespace ormelin::apps

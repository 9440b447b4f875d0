/*
 * Reads the desktop's recently-used XBEL list and keeps, for each lower-case ASCII key, the latest
 * time an application opened a file. parse walks every application element and records its visit
 * time twice: under its name attribute and under the program file name taken from its exec
 * attribute. record keeps only the newest time per key, and lastUse takes the newest over the keys
 * asked for, so both sides meet in lower case.
 */
#include "platform/recently_used.h"

#include <QByteArray>
#include <QDateTime>
#include <QXmlStreamReader>

#include "platform/application_entries.h"
#include "platform/file_system.h"
#include "platform/text_trim.h"

namespace ormelin::platform {

namespace {

// The size cap handed to readFile for the list: 64 MiB (64 << 20 bytes).
constexpr std::size_t maxRecentListBytes = std::size_t(64) << 20;

// An ISO date with milliseconds in "modified" wins; otherwise a positive "timestamp" count of
// seconds is used. With neither, the result is nullopt and parse skips the element, so it records
// nothing.
std::optional<RecentlyUsed::TimePoint> visitTime(const QXmlStreamAttributes& attributes)
{
    const auto modified = attributes.value(QLatin1String("modified"));
    if (!modified.isEmpty()) {
        const auto date = QDateTime::fromString(modified.toString(), Qt::ISODateWithMs);
        if (date.isValid())
            return RecentlyUsed::TimePoint(std::chrono::milliseconds(date.toMSecsSinceEpoch()));
    }
    bool ok = false;
    const auto seconds = attributes.value(QLatin1String("timestamp")).toLongLong(&ok);
    if (ok && seconds > 0)
        return RecentlyUsed::TimePoint(std::chrono::seconds(seconds));
    return std::nullopt;
}

// The program's file name of an exec text such as "'gedit %u'" or "flatpak run …".
std::string programName(std::string exec)
{
    // The surrounding single quotes are stripped before execProgram sees the text. Then only the
    // part after the last slash is kept: if execProgram yields "/usr/bin/gedit", the key is
    // "gedit".
    std::string_view text = trimmed(exec);
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        text = text.substr(1, text.size() - 2);
    auto program = execProgram(text);
    const auto slash = program.rfind('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

}  // namespace

RecentlyUsed RecentlyUsed::read(const Environment& environment)
{
    const auto text = readFile(environment.dataHome / "recently-used.xbel", maxRecentListBytes, /*keepAccessTime=*/true);
    return text ? parse(*text) : RecentlyUsed();
}

RecentlyUsed RecentlyUsed::parse(std::string_view xbel)
{
    RecentlyUsed used;
    // When the XML is malformed, the reader reports atEnd after the error, so applications read
    // before it still count.
    QXmlStreamReader reader(QByteArray(xbel.data(), qsizetype(xbel.size())));
    while (!reader.atEnd()) {
        // name() is the local name, so "bookmark:application" matches on "application" whatever
        // its prefix.
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("application"))
            continue;
        const auto attributes = reader.attributes();
        const auto when = visitTime(attributes);
        if (!when)
            continue;
        used.record(attributes.value(QLatin1String("name")).toString().toStdString(), *when);
        // An exec attribute that is missing gives an empty program name, which record drops.
        used.record(programName(attributes.value(QLatin1String("exec")).toString().toStdString()), *when);
    }
    return used;
}

void RecentlyUsed::record(std::string key, TimePoint when)
{
    key = asciiLowerCase(std::move(key));
    if (key.empty())
        return;
    // A repeated key keeps the later of the two times; an equal or older time leaves the entry as
    // it is.
    auto [it, inserted] = latest_.emplace(std::move(key), when);
    if (!inserted && when > it->second)
        it->second = when;
}

std::optional<RecentlyUsed::TimePoint> RecentlyUsed::lastUse(std::initializer_list<std::string_view> names) const
{
    std::optional<TimePoint> latest;
    for (auto name : names) {
        if (name.empty())
            continue;
        // Each name is lower-cased before lookup, to match keys stored by record. Names not found
        // are ignored, so the result is nullopt only when none is known.
        auto it = latest_.find(asciiLowerCase(std::string(name)));
        if (it != latest_.end() && (!latest || it->second > *latest))
            latest = it->second;
    }
    return latest;
}

}  // namespace ormelin::platform

/*
 * Builds the texts and symbol of a Stash item row from a clutter item's dates and path. ageText
 * counts whole local months since the last access, or the modification when there is none, through
 * wholeMonthsBetween and speaks only from six months on. fileName and folder decode the parts of
 * the path, and fileSymbol picks a symbol from the MIME type guessed from the file name's
 * extension, without reading the file.
 */
#include "screens/storage/clutter_row_texts.h"

#include <QFile>
#include <QMimeDatabase>

#include "platform/counted_text.h"
#include "platform/date_time.h"
#include "platform/decoded_name.h"

namespace ormelin::screens::storage::clutter_row_texts {

int wholeMonthsBetween(const QDateTime& from, const QDateTime& to)
{
    const QDateTime a = from.toLocalTime(), b = to.toLocalTime();
    // A first guess from the calendar fields alone, e.g. 31 Jan to 1 Mar gives 2; 31 Jan plus 2
    // months is 31 Mar, past 1 Mar, so it steps back to 1 (end of Feb, not past).
    int months = (b.date().year() - a.date().year()) * 12 + (b.date().month() - a.date().month());
    // Step back while adding that many months to `from` passes `to`.
    while (months > 0 && a.addMonths(months) > b)
        --months;
    // The mirror case for `to` earlier than `from`: steps toward zero while the shifted date still
    // lies before `to`.
    while (months < 0 && a.addMonths(months) < b)
        ++months;
    return months;
}

QString ageText(const ormelin::storage::ClutterItem& item, const QDateTime& now)
{
    // The modification date stands in only when there is no access date.
    const auto reference = item.lastAccessed ? item.lastAccessed : item.modified;
    if (!reference)
        return {};
    const int months = wholeMonthsBetween(platform::toDateTime(*reference), now);
    // Under six whole months there is no age text.
    if (months < 6)
        return {};
    return QStringLiteral("Not opened in ") + platform::countedText(months, "month", "months");
}

QString fileName(const std::filesystem::path& url)
{
    // A path ending in a separator has no file name, so the whole path is decoded.
    return platform::decodedName(url.has_filename() ? url.filename() : url);
}

QString folder(const std::filesystem::path& url)
{
    return platform::decodedName(url.parent_path());
}

QString fileSymbol(const std::filesystem::path& url, bool isDirectory)
{
    if (isDirectory)
        return QStringLiteral("folder.fill");
    // Built once on first use and shared by all later calls.
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(fileName(url), QMimeDatabase::MatchExtension);
    const QString name = type.name();
    if (name.startsWith(QLatin1String("image/")))
        return QStringLiteral("photo");
    if (name.startsWith(QLatin1String("video/")))
        return QStringLiteral("film");
    if (name.startsWith(QLatin1String("audio/")))
        return QStringLiteral("music.note");
    if (name == QLatin1String("application/pdf"))
        return QStringLiteral("doc.richtext");
    // inherits also accepts types derived from these, so each listed base covers its subtypes.
    for (const auto& archive : {"application/zip", "application/x-tar", "application/gzip", "application/x-7z-compressed",
                                "application/x-xz", "application/x-bzip2", "application/x-rar", "application/vnd.rar",
                                "application/x-apple-diskimage", "application/x-compressed-tar"}) {
        if (type.inherits(QLatin1String(archive)))
            return QStringLiteral("doc.zipper");
    }
    // Tested last, so text-based types reach this only when no earlier kind matched.
    if (type.inherits(QStringLiteral("text/plain")))
        return QStringLiteral("doc.text");
    return QStringLiteral("doc");
}

}  // namespace ormelin::screens::storage::clutter_row_texts

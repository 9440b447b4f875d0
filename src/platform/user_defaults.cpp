#include "platform/user_defaults.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSettings>

#include "platform/decoded_name.h"
#include "platform/file_system.h"
#include "platform/log_categories.h"

namespace ormelin::platform {

namespace {

struct Place {
    bool usable = true;
    qint64 bytes = 0;  // of a regular file there
};

// Whether the settings file may be handed to QSettings, which opens it blocking: usable when
// it is missing or a regular file (links followed, as a user may keep it elsewhere). It is
// opened without blocking to look, so a FIFO in its place cannot stop the caller.
Place lookAt(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {.usable = errno != ENXIO};  // missing or unreadable: QSettings finds that out itself
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return {.usable = regular, .bytes = regular ? qint64(st.st_size) : 0};
}

QString shown(const std::filesystem::path& path)
{
    return QString::fromStdString(displayName(path));
}

}  // namespace

void UserDefaults::reportOnce(Refusal refusal, const QString& text) const
{
    const unsigned bit = 1u << unsigned(refusal);
    if (reported_ & bit)
        return;
    reported_ |= bit;
    qCWarning(platformLog).noquote() << text;
}

bool UserDefaults::setAside(qint64 bytes) const
{
    const QString size = QStringLiteral("%1 bytes, more than the %2 MB a settings file of this program can be")
                             .arg(bytes)
                             .arg(largestFileBytes >> 20);
    int error = EEXIST;
    for (int n = 1; n <= 100 && error == EEXIST; ++n) {
        std::filesystem::path aside = filePath_;
        aside += n == 1 ? std::string(".too-large") : ".too-large-" + std::to_string(n);
        error = renameWithoutReplacing(filePath_, aside);
        if (error == 0) {
            qCWarning(platformLog).noquote()
                << QStringLiteral("The settings file %1 holds %2: it was moved aside to %3, kept as it was, "
                                  "and the settings start afresh.")
                       .arg(shown(filePath_), size, shown(aside.filename()));
            return true;
        }
    }
    reportOnce(Refusal::tooLarge, QStringLiteral("The settings file %1 holds %2, and it could not be moved aside "
                                                 "(%3), so it is neither read nor written.")
                                      .arg(shown(filePath_), size, QString::fromLocal8Bit(std::strerror(error))));
    return false;
}

bool UserDefaults::usable() const
{
    const Place place = lookAt(filePath_);
    if (!place.usable) {
        reportOnce(Refusal::notRegular, QStringLiteral("The settings file %1 is not a regular file, so it is neither "
                                                       "read nor written.")
                                            .arg(shown(filePath_)));
        return false;
    }
    return place.bytes <= largestFileBytes || setAside(place.bytes);
}

// Every write of QSettings takes a lock file beside the settings file, and clearing a stale
// one takes another beside that (".rmlock"), and so on. It opens each to read who holds it,
// blocking and following links, and waits as long as one is there that it cannot remove.
// Each must be missing, or a small regular file of its own (a link is not).
bool UserDefaults::lockFilesUsable() const
{
    std::filesystem::path lock = filePath_;
    lock += ".lock";
    while (true) {
        const int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            return true;
        struct stat st;
        const bool lockFile =
            fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= largestLockFileBytes;
        if (fd >= 0)
            ::close(fd);
        if (!lockFile) {
            reportOnce(Refusal::lockFile, QStringLiteral("The settings are not saved while %1 is there: it is "
                                                         "not a lock file this program can take.")
                                              .arg(shown(lock)));
            return false;
        }
        lock += ".rmlock";
    }
}

UserDefaults::UserDefaults(const Environment& environment)
    : filePath_(environment.configHome / "Ormelin" / "Ormelin.conf")
{
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    if (!usable())
        return std::nullopt;
    QSettings settings(decodedName(filePath_), QSettings::IniFormat);
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toByteArray();
}

bool UserDefaults::setData(const QString& key, const QByteArray& value)
{
    if (!usable() || !lockFilesUsable())
        return false;
    QSettings settings(decodedName(filePath_), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

double secondsSinceReferenceDate(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<duration<double>>(time.time_since_epoch());
    return sinceEpoch.count() - static_cast<double>(referenceDateOffset.count());
}

std::chrono::system_clock::time_point dateFromReferenceSeconds(double seconds)
{
    using namespace std::chrono;
    // Far-off dates are held within about 285 years of 1970, what the clock's nanosecond
    // ticks can carry, so the conversion cannot overflow.
    constexpr double limit = 9e9;
    double unixSeconds = seconds + static_cast<double>(referenceDateOffset.count());
    if (!std::isfinite(unixSeconds))
        unixSeconds = 0;
    unixSeconds = std::clamp(unixSeconds, -limit, limit);
    return system_clock::time_point(duration_cast<system_clock::duration>(duration<double>(unixSeconds)));
}

}  // namespace ormelin::platform

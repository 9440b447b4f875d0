#include "platform/user_defaults.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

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

// Whether the settings file may be handed to QSettings, which opens it blocking: true when
// it is missing or a regular file (links followed, as a user may keep it elsewhere). It is
// opened without blocking to look, so a FIFO in its place cannot stop the caller.
bool isReadableWithoutWaiting(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno != ENXIO;  // missing or unreadable: QSettings finds that out itself
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

}  // namespace

bool UserDefaults::usable() const
{
    if (isReadableWithoutWaiting(filePath_))
        return true;
    if (!refusalReported_) {
        refusalReported_ = true;
        qCWarning(platformLog).noquote() << "The settings file" << QString::fromStdString(displayName(filePath_))
                                         << "is not a regular file, so it is neither read nor written.";
    }
    return false;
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
    if (!usable())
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

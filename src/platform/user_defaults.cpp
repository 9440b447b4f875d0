#include "platform/user_defaults.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QSettings>

namespace ormelin::platform {

namespace {

QString settingsPath(const std::filesystem::path& path)
{
    // QSettings takes a QString: the path is decoded the way Qt decodes file names.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

}  // namespace

UserDefaults::UserDefaults(const Environment& environment)
    : filePath_(environment.configHome / "Ormelin" / "Ormelin.conf")
{
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    QSettings settings(settingsPath(filePath_), QSettings::IniFormat);
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toByteArray();
}

bool UserDefaults::setData(const QString& key, const QByteArray& value)
{
    QSettings settings(settingsPath(filePath_), QSettings::IniFormat);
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

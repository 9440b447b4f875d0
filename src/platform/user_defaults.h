#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include <QByteArray>
#include <QString>

#include "platform/environment.h"

namespace ormelin::platform {

// The application's user-defaults store: QSettings of organisation "Ormelin", application
// "Ormelin", kept in <config home>/Ormelin/Ormelin.conf. Values are data (the UTF-8 JSON
// bytes of the stored records), read and written whole. Anything but a regular file in the
// file's place (a FIFO, a device, a folder) is neither read nor written, and never waited
// on; the first refusal is logged.
class UserDefaults {
public:
    explicit UserDefaults(const Environment& environment);

    std::filesystem::path filePath() const { return filePath_; }

    // The data stored under the key, or nullopt when there is none (or the file is refused).
    std::optional<QByteArray> data(const QString& key) const;
    // Replaces the value under the key and writes the file at once. False when the file
    // cannot be written (a full disk, no permission, a refused file).
    bool setData(const QString& key, const QByteArray& value);

private:
    // False (and logged once) when the file in the settings file's place is refused.
    bool usable() const;

    std::filesystem::path filePath_;
    mutable bool refusalReported_ = false;
};

// Stored dates are JSON numbers of seconds since 2001-01-01 00:00:00 UTC.
inline constexpr std::chrono::seconds referenceDateOffset{978307200};  // from the Unix epoch
double secondsSinceReferenceDate(std::chrono::system_clock::time_point time);
std::chrono::system_clock::time_point dateFromReferenceSeconds(double seconds);

}  // namespace ormelin::platform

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
// on. A file larger than largestFileBytes is not read: it is moved aside to
// "Ormelin.conf.too-large" (or "…too-large-2", …), kept whole, and the store starts afresh.
// Every write takes QSettings' lock file beside the file ("Ormelin.conf.lock"): while
// anything but a small regular file is there (a FIFO, a folder, a link), nothing is
// written. Each kind of refusal is logged once.
class UserDefaults {
public:
    // What the records stored here take is a few kilobytes (a hundred activity entries at
    // most): a file this large was not written by this program, and reading it whole would
    // take memory and time before the window shows.
    static constexpr qint64 largestFileBytes = 8 << 20;
    // QSettings' lock files hold a process id and two names.
    static constexpr qint64 largestLockFileBytes = 64 << 10;

    explicit UserDefaults(const Environment& environment);

    std::filesystem::path filePath() const { return filePath_; }

    // The data stored under the key, or nullopt when there is none (or the file is refused).
    std::optional<QByteArray> data(const QString& key) const;
    // Replaces the value under the key and writes the file at once. False when the file
    // cannot be written (a full disk, no permission, a refused file).
    bool setData(const QString& key, const QByteArray& value);

private:
    enum class Refusal { notRegular, tooLarge, lockFile };

    // False (and logged once) when the file in the settings file's place is refused. An
    // oversized file is moved aside first, which leaves the place free.
    bool usable() const;
    // False (and logged once) when a write would wait on what is in the lock file's place.
    bool lockFilesUsable() const;
    bool setAside(qint64 bytes) const;
    void reportOnce(Refusal refusal, const QString& text) const;

    std::filesystem::path filePath_;
    mutable unsigned reported_ = 0;  // a bit for each Refusal logged
};

// Stored dates are JSON numbers of seconds since 2001-01-01 00:00:00 UTC.
inline constexpr std::chrono::seconds referenceDateOffset{978307200};  // from the Unix epoch
double secondsSinceReferenceDate(std::chrono::system_clock::time_point time);
std::chrono::system_clock::time_point dateFromReferenceSeconds(double seconds);

}  // namespace ormelin::platform

#pragma once

#include <chrono>
#include <cstdint>

#include <sys/types.h>

#include "platform/file_system.h"

namespace ormelin::platform {

// What a listing saw of one entry, enough to know it again: device, inode and type, and for
// a regular file also its length, modification and change times (the change time catches a
// rewrite whose modification time was put back).
struct EntryIdentity {
    FileType type = FileType::other;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = 0;
    std::chrono::system_clock::time_point modified = {};
    std::chrono::system_clock::time_point changed = {};

    static EntryIdentity of(const FileInfo& info);
    // True when `now` (an lstat) is the entry this identity was taken of, unchanged.
    bool matches(const FileInfo& now) const;

    friend bool operator==(const EntryIdentity&, const EntryIdentity&) = default;
};

// A 32-bit digest of an entry's identity (the same fields EntryIdentity checks), for scans
// that keep millions of entries: a different entry passes for the recorded one with odds of
// one in four billion.
struct EntryFingerprint {
    std::uint32_t value = 0;

    static EntryFingerprint of(const FileInfo& info);
    static EntryFingerprint of(const EntryIdentity& identity);
    bool matches(const FileInfo& now) const { return of(now).value == value; }

    friend bool operator==(const EntryFingerprint&, const EntryFingerprint&) = default;
};

}  // namespace ormelin::platform

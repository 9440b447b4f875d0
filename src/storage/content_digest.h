#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/sha256.h"

namespace ormelin::storage {

// The digest that names a file's content (the key of a group of duplicates), taken as the
// content streams by. For content without a run of `longZeroRun` or more zero bytes it is
// the plain SHA-256 of the bytes. Long zero runs, such as the holes of a sparse file, are
// not hashed byte by byte: the digest is then the SHA-256 of the runs' positions and
// lengths, the SHA-256 of every other byte, and the length. Either way it depends on the
// content alone (a hole and written zeros give the same digest), and different contents
// give different digests.
class ContentDigest {
public:
    static constexpr std::int64_t longZeroRun = 1 << 20;

    void addData(const char* data, std::size_t length);
    // addData on two digests at once, hashing both streams together (Sha256::addDataTwo).
    static void addDataTwo(ContentDigest& first, const char* a, std::size_t aLength, ContentDigest& second,
                           const char* b, std::size_t bLength);
    // Adds `length` zero bytes without reading or hashing them one by one.
    void addZeros(std::int64_t length);
    // 64 lower-case hexadecimal digits. Ends the digest.
    std::string hexResult();

private:
    void addPiece(const char* data, std::size_t length);
    std::string_view takePiece(const char* data, std::size_t length);
    void endZeroRun();

    Sha256 plain_;
    Sha256 runs_;
    std::int64_t position_ = 0;  // bytes taken, the pending zeros among them
    std::int64_t zeros_ = 0;     // zero bytes at the end, not yet hashed
    bool hasRuns_ = false;
};

}  // namespace ormelin::storage

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include <QByteArrayView>
#include <QImage>

namespace ormelin::storage {

// What an image looks like, in a few bits: a difference hash of a 9 × 8 grey copy (one bit
// per neighbouring pair in a row: is the right one brighter) and its mean brightness.
// Images that look alike have fingerprints that differ in few bits and in little brightness.
struct ImageFingerprint {
    std::uint64_t bits = 0;
    int meanGrey = 0;  // 0 … 255

    bool operator==(const ImageFingerprint&) const = default;
};

// Limits on how much an image may cost to decode: pixels of the decoded picture, and the
// width or height of the picture asked of the decoder (which scales while decoding where
// the format allows, so most images are never decoded at full size).
struct FingerprintLimits {
    std::int64_t maxDecodedPixels = 40'000'000;
    int decodeEdge = 64;
};

ImageFingerprint fingerprintOfImage(const QImage& image);
std::optional<ImageFingerprint> imageFingerprint(const std::filesystem::path& path, FingerprintLimits limits = {});
std::optional<ImageFingerprint> imageFingerprintOfData(QByteArrayView data, FingerprintLimits limits = {});

// Number of differing bits.
int hammingDistance(std::uint64_t a, std::uint64_t b);

// True when two fingerprints are within the given distance and brightness of each other.
bool looksAlike(const ImageFingerprint& a, const ImageFingerprint& b, int maxDistance, int maxGreyDifference);

}  // namespace ormelin::storage

#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "storage/clutter_item.h"
#include "storage/image_fingerprint.h"

namespace ormelin::storage {

// Finds images in ~/Pictures, ~/Desktop, ~/Downloads and ~/Documents that look alike:
// same pixel width and height, same 16,384-byte step of allocated size, and fingerprints
// within a small distance. Images of one key that cannot be fingerprinted (undecodable, or
// too large to decode within the limits) form one group of their own, by the key alone.
// Every member of every group of two or more is an item whose groupKey is the similarity
// key ("4032x3024:152"), with "#1", "#2", … added where images of one key fall into
// several groups. Only reads.
class SimilarImagesScanner {
public:
    int maxDepth = 8;
    int maxFingerprintDistance = 10;  // of 64 bits
    int maxGreyDifference = 24;       // of 255
    int threads = 0;                  // images decoded at once; 0: half the processors, at most 4
    FingerprintLimits limits;

    std::vector<ClutterItem> scan(const platform::Environment& environment, std::stop_token stop = {}) const;
    std::vector<ClutterItem> scanRoots(const std::vector<std::filesystem::path>& roots, std::stop_token stop = {}) const;

    // "<width>x<height>:<allocated bytes / 16384>"
    static std::string similarityKey(int width, int height, std::int64_t allocatedBytes);
    // jpg, jpeg, png, heic, heif, tiff, tif, bmp, gif, webp
    static const std::vector<std::string_view>& imageExtensions();
};

}  // namespace ormelin::storage

/*
 * Checks SimilarImagesScanner: the key it builds from dimensions and allocated size, and which
 * files below the home it groups and how. It also covers what the scanner skips, what happens to
 * images it cannot decode, and which formats it reads. Cases write real encoded pictures with
 * exact allocated sizes, scan, and compare home-relative paths and group keys in result order. A
 * key ending in #n marks one of several look-alike sets that share one size key, and a file with
 * no partner is not listed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "stash_fixtures.h"
#include "stash_image_test_support.h"
#include "storage/similar_images_scanner.h"
#include "support/test_environment.h"

namespace ormelin::storage {
namespace {

using ormelin::test::KiB;

// The size part of the key: allocated bytes divided by this value, rounded down.
constexpr std::int64_t step = 16384;

struct Image {
    std::string path;  // home-relative
    int width, height, kind;
    std::int64_t allocated;  // exact: a multiple of 4096 at least as long as the file
    const char* format = "png";
};

// Scans the home and gives each item's home-relative path and group key in result order, with "-"
// for an item that has no key.
std::vector<std::pair<std::string, std::string>> similarImageGroups(const ormelin::test::TestEnvironment& env)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& item : SimilarImagesScanner{}.scan(env.environment()))
        out.emplace_back(item.url.lexically_relative(env.home()).native(), item.groupKey.value_or("-"));
    return out;
}

void add(const ormelin::test::TestEnvironment& env, const Image& image)
{
    auto path = test::writeBytes(env.home() / image.path,
                               test::encode(test::picture(image.width, image.height, image.kind), image.format),
                               image.allocated);
    // Keys rest on allocated size, so the helper checks that the file system allocated exactly
    // what was asked; a failure here ends only this helper, not the test.
    ASSERT_EQ(test::allocatedOf(path), image.allocated) << image.path;
}

TEST(StashSimilarImages, SimilarityKeys)
{
    struct Case {
        int w, h;
        std::int64_t bytes;
        const char* key;
    };
    const Case cases[] = {
        {4032, 3024, 2'502'656, "4032x3024:152"}, {4032, 3024, 2'498'560, "4032x3024:152"},
        {4032, 3024, 2'506'752, "4032x3024:153"}, {10, 10, 16'383, "10x10:0"},
        {10, 10, 16'384, "10x10:1"},              {10, 10, 32'768, "10x10:2"},
        {10, 10, 49'151, "10x10:2"},              {1024, 768, 0, "1024x768:0"},
    };
    // For example, 2'502'656 / 16384 = 152.75 gives 152, 2'506'752 / 16384 = 153 exactly, 49'151
    // bytes give 2, and zero bytes give 0.
    for (const auto& c : cases)
        EXPECT_EQ(SimilarImagesScanner::similarityKey(c.w, c.h, c.bytes), c.key);
}

TEST(StashSimilarImages, WhatIsGrouped)
{
    struct Case {
        const char* name;
        std::vector<Image> images;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // 3 * step + 8192 still falls in step 3, while 3 * step + 12288 and 4 * step fall in steps 3
    // and 4 and do not group. When one key holds two sets of look-alikes, each set gets a #n
    // suffix, and the odd picture, which matches nothing, is dropped. "120x90:10" sorts before
    // "64x48:3" as text. In the last case the one plain a.png has no partner left, so nothing is
    // listed.
    const Case cases[] = {
        {"same picture, same step; extensions in any case",
         {{"Pictures/a.PNG", 64, 48, 3, 3 * step}, {"Desktop/b.png", 64, 48, 3, 3 * step + 8192}},
         {{"Desktop/b.png", "64x48:3"}, {"Pictures/a.PNG", "64x48:3"}}},
        {"neighbouring steps",
         {{"Pictures/a.png", 64, 48, 3, 3 * step + 12288}, {"Pictures/b.png", 64, 48, 3, 4 * step}}, {}},
        {"turned dimensions", {{"Pictures/a.png", 64, 48, 3, 3 * step}, {"Pictures/b.png", 48, 64, 3, 3 * step}}, {}},
        {"same key, different looks",
         {{"Pictures/a.png", 64, 48, 0, 3 * step}, {"Pictures/b.png", 64, 48, 1, 3 * step}}, {}},
        {"one key, two looks, one odd picture",
         {{"Pictures/g1.png", 64, 48, 0, 3 * step},
          {"Desktop/d1.png", 64, 48, 3, 3 * step},
          {"Downloads/g2.png", 64, 48, 0, 3 * step},
          {"Documents/d2.png", 64, 48, 3, 3 * step},
          {"Documents/odd.png", 64, 48, 2, 3 * step}},
         {{"Pictures/g1.png", "64x48:3#1"},
          {"Downloads/g2.png", "64x48:3#1"},
          {"Desktop/d1.png", "64x48:3#2"},
          {"Documents/d2.png", "64x48:3#2"}}},
        {"keys in text order; equal sizes keep walk order",
         {{"Desktop/small1.png", 64, 48, 3, 3 * step},
          {"Pictures/small2.png", 64, 48, 3, 3 * step},
          {"Pictures/big1.png", 120, 90, 3, 10 * step},
          {"Documents/big2.png", 120, 90, 3, 10 * step}},
         {{"Pictures/big1.png", "120x90:10"},
          {"Documents/big2.png", "120x90:10"},
          {"Pictures/small2.png", "64x48:3"},
          {"Desktop/small1.png", "64x48:3"}}},
        {"hidden, packaged, too deep, wrong extension",
         {{"Pictures/.hide/a.png", 64, 48, 3, 3 * step},
          {"Pictures/Shots.bundle/a.png", 64, 48, 3, 3 * step},
          {"Pictures/1/2/3/4/5/6/7/8/a.png", 64, 48, 3, 3 * step},
          {"Pictures/a.jpe", 64, 48, 3, 3 * step},
          {"Pictures/a.png", 64, 48, 3, 3 * step}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::TestEnvironment env;
        for (const auto& image : c.images)
            add(env, image);
        EXPECT_EQ(similarImageGroups(env), c.expected);
    }
}

TEST(StashSimilarImages, ImagesThatCannotBeFingerprintedGroupByTheirKeyAlone)
{
    const std::string png = test::encode(test::picture(64, 48, 3), "png");
    const std::string cutShort = png.substr(0, 64);  // the header with the dimensions, no pixels
    struct Case {
        const char* name;
        // A limit of 10 pixels is below the 3072 pixels of a 64x48 picture, so no file is decoded
        // in that case.
        std::int64_t maxDecodedPixels;
        std::vector<std::pair<std::string, std::string>> files;  // home-relative path, content
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // When undecodable files share a key with decodable look-alikes, each set gets its own #n. A
    // lone undecodable file is dropped, and the remaining pair keeps the plain key.
    const Case cases[] = {
        {"too large to decode: byte-identical copies", 10,
         {{"Pictures/a.png", png}, {"Desktop/a copy.png", png}},
         {{"Pictures/a.png", "64x48:3"}, {"Desktop/a copy.png", "64x48:3"}}},
        {"undecodable copies beside decodable look-alikes", 40'000'000,
         {{"Pictures/a.png", png}, {"Pictures/broken.png", cutShort}, {"Desktop/b.png", png},
          {"Documents/broken copy.png", cutShort}},
         {{"Pictures/a.png", "64x48:3#1"}, {"Desktop/b.png", "64x48:3#1"}, {"Pictures/broken.png", "64x48:3#2"},
          {"Documents/broken copy.png", "64x48:3#2"}}},
        {"one undecodable image alone", 40'000'000,
         {{"Pictures/a.png", png}, {"Pictures/broken.png", cutShort}, {"Desktop/b.png", png}},
         {{"Pictures/a.png", "64x48:3"}, {"Desktop/b.png", "64x48:3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::TestEnvironment env;
        for (const auto& [path, content] : c.files)
            test::writeBytes(env.home() / path, content, 3 * step);
        SimilarImagesScanner scanner;
        scanner.limits.maxDecodedPixels = c.maxDecodedPixels;
        std::vector<std::pair<std::string, std::string>> groups;
        for (const auto& item : scanner.scan(env.environment()))
            groups.emplace_back(item.url.lexically_relative(env.home()).native(), item.groupKey.value_or("-"));
        EXPECT_EQ(groups, c.expected);
    }
}

TEST(StashSimilarImages, AnImageReachedByTwoPathsIsNoCopyOfItself)
{
    // ~/Pictures is a link to a folder inside ~/Documents: both roots lead to the same files.
    ormelin::test::TestEnvironment env;
    add(env, {"Documents/Photos/only.png", 64, 48, 3, 3 * step});
    add(env, {"Documents/Photos/other.png", 120, 90, 3, 10 * step});
    add(env, {"Documents/Photos/other copy.png", 120, 90, 3, 10 * step});
    std::filesystem::create_symlink(env.home() / "Documents/Photos", env.home() / "Pictures");
    // only.png has no partner and is not listed; the pair appears once, under the Pictures path.
    auto groups = similarImageGroups(env);
    std::sort(groups.begin(), groups.end());  // the two share size and key: listing order
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, std::string>>{{"Pictures/other copy.png", "120x90:10"},
                                                                        {"Pictures/other.png", "120x90:10"}}));
}

TEST(StashSimilarImages, ItemsAndFormats)
{
    ormelin::test::TestEnvironment env;
    add(env, {"Pictures/a.jpg", 64, 48, 3, 3 * step, "jpg"});
    add(env, {"Downloads/b.webp", 64, 48, 3, 3 * step, "webp"});
    add(env, {"Documents/c.tif", 64, 48, 3, 3 * step, "tiff"});
    // A .png made of plain bytes is no picture and must not be listed.
    test::writeBytes(env.home() / "Pictures/fake.png", std::string(5000, 'x'), 3 * step);
    if (auto heic = test::encodeHeic(test::picture(64, 48, 3), 32))
        test::writeBytes(env.home() / "Desktop/d.heic", *heic, 3 * step);
    auto items = SimilarImagesScanner{}.scan(env.environment());
    // This 8x8 encode only tests whether this libheif has an HEVC encoder, which decides whether
    // d.heic was written.
    EXPECT_EQ(items.size(), test::encodeHeic(test::picture(8, 8, 0)) ? 4u : 3u);
    for (const auto& item : items) {
        EXPECT_EQ(item.category, ClutterCategory::similarImages);
        // All pictures are 64x48, look the same and take 3 * step, so they share one key with no
        // #n.
        EXPECT_EQ(*item.groupKey, "64x48:3");
        EXPECT_EQ(item.sizeBytes, 3 * step);
        EXPECT_TRUE(item.modified);
        EXPECT_FALSE(item.lastAccessed);
        EXPECT_NE(item.url.filename(), "fake.png");
    }
}

}  // namespace
}  // namespace ormelin::storage

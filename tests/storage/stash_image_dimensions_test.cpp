#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <QFile>

#include "stash_fixtures.h"
#include "stash_image_test_support.h"
#include "storage/image_dimensions.h"
#include "storage/image_fingerprint.h"
#include "support/compressed_picture.h"
#include "support/fixture_tree.h"

namespace ormelin::storage {
namespace {

// A 1 × 1 GIF (Qt reads GIF but cannot write it).
const std::string tinyGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                          ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                          43);

struct Sample {
    const char* format;
    std::string bytes;
    PixelSize size;
};

std::vector<Sample> samples()
{
    std::vector<Sample> out;
    const QImage image = test::picture(37, 23, 3);
    for (const char* format : {"png", "jpg", "bmp", "tiff", "webp"})
        out.push_back({format, test::encode(image, format), {37, 23}});
    out.push_back({"gif", tinyGif, {1, 1}});
    if (auto heic = test::encodeHeic(test::picture(64, 48, 0)))
        out.push_back({"heic", *heic, {64, 48}});
    return out;
}

std::uint32_t crc32(const char* data, std::size_t length)
{
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= std::uint8_t(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

TEST(StashImageDimensions, HeicFilesCanBeMadeHere)
{
    // The HEIC cases below run only where libheif can encode; say so when it cannot.
    if (!test::encodeHeic(test::picture(16, 16, 0)))
        GTEST_SKIP() << "this libheif has no HEVC encoder";
}

TEST(StashImageDimensions, ReadsEveryFormatFromItsHeader)
{
    ormelin::test::FixtureTree t;
    auto all = samples();
    ASSERT_GE(all.size(), 6u);
    for (const auto& s : all) {
        SCOPED_TRACE(s.format);
        EXPECT_EQ(pixelSizeOfData(QByteArrayView(s.bytes.data(), qsizetype(s.bytes.size()))), s.size);
        // The content decides, not the name.
        auto path = test::writeBytes(t / (std::string("image-") + s.format + ".data"), s.bytes);
        EXPECT_EQ(pixelSize(path), s.size);
    }
}

TEST(StashImageDimensions, AnythingElseHasNone)
{
    ormelin::test::FixtureTree t{{"real.png", ormelin::test::Text{test::encode(test::picture(8, 8, 0), "png")}},
                        {"link.png", ormelin::test::Symlink{"real.png"}},
                        {"text.jpg", ormelin::test::Text{"this is not a picture"}},
                        {"empty.png", ormelin::test::Text{""}},
                        {"folder.png", ormelin::test::Folder{}}};
    ::mkfifo((t / "pipe.png").c_str(), 0644);
    for (const char* name : {"link.png", "text.jpg", "empty.png", "folder.png", "pipe.png", "missing.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(pixelSize(t / name));
        EXPECT_FALSE(imageFingerprint(t / name));
    }
    EXPECT_TRUE(pixelSize(t / "real.png"));
}

// A compressed drawing named like a photograph: Qt would take it by its content and inflate
// it whole to learn its size, however far it inflates. Neither the size nor the likeness of
// one is read, from a file or from memory; a plain drawing still is.
TEST(StashImageDimensions, CompressedDrawingsAreNeverInflated)
{
    const QByteArray drawing = ormelin::test::svgSquare("red", 64, 1 << 20);
    const QByteArray compressed = ormelin::test::gzipped(drawing);
    ormelin::test::FixtureTree t{{"drawing.png", ormelin::test::Text{drawing.toStdString()}},
                                 {"compressed.png", ormelin::test::Text{compressed.toStdString()}},
                                 {"compressed.jpg", ormelin::test::Text{compressed.toStdString()}}};
    if (!pixelSize(t / "drawing.png"))
        GTEST_SKIP() << "Qt's SVG image reader is not installed, so nothing would inflate a drawing";
    for (const char* name : {"compressed.png", "compressed.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(pixelSize(t / name));
        EXPECT_FALSE(imageFingerprint(t / name));
    }
    EXPECT_FALSE(pixelSizeOfData(compressed));
    EXPECT_FALSE(imageFingerprintOfData(compressed));
}

TEST(StashImageDimensions, TruncatedAndCorruptHeadersDoNoHarm)
{
    for (const auto& s : samples()) {
        SCOPED_TRACE(s.format);
        for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(4), std::size_t(7), std::size_t(12),
                                std::size_t(24), s.bytes.size() / 2, s.bytes.size() - 1}) {
            const QByteArrayView part(s.bytes.data(), qsizetype(std::min(cut, s.bytes.size())));
            auto size = pixelSizeOfData(part);
            if (cut < 8) {
                EXPECT_FALSE(size) << cut;
            } else if (size) {
                EXPECT_TRUE(size->width > 0 && size->height > 0);
            }
            (void)imageFingerprintOfData(part);
        }
        // Every byte of the first 64 flipped in turn.
        for (std::size_t i = 0; i < std::min<std::size_t>(64, s.bytes.size()); ++i) {
            std::string bent = s.bytes;
            bent[i] = char(~bent[i]);
            auto size = pixelSizeOfData(QByteArrayView(bent.data(), qsizetype(bent.size())));
            if (size) {
                EXPECT_TRUE(size->width > 0 && size->height > 0);
            }
        }
    }
}

TEST(StashImageDimensions, HugeClaimedSizesAreReadButNeverDecoded)
{
    // A PNG whose header claims 60,000 × 60,000 pixels: the size is what it says; decoding
    // it for a fingerprint is refused.
    std::string png = test::encode(test::picture(4, 4, 0), "png");
    const unsigned char big[8] = {0, 0, 0xea, 0x60, 0, 0, 0xea, 0x60};
    std::memcpy(png.data() + 16, big, 8);
    const std::uint32_t crc = crc32(png.data() + 12, 17);  // chunk type and data of IHDR
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char((crc >> (24 - 8 * i)) & 0xff);
    auto size = pixelSizeOfData(QByteArrayView(png.data(), qsizetype(png.size())));
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (PixelSize{60000, 60000}));
    EXPECT_FALSE(imageFingerprintOfData(QByteArrayView(png.data(), qsizetype(png.size()))));
}

// The largest resident size the process has had, in MB.
static long peakResidentMb()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

TEST(StashImageDimensions, CraftedHeifSizesAllocateNothingLarge)
{
    // Kept inputs that once made the decoder allocate hundreds of MB: a header of 24 × 16
    // pixels whose grid of tiles claims a canvas of 16,384 × 16,384 (also one found by the
    // fuzzer, with 20,020 × 26,725), and ones whose coded stream (HEVC parameter set, AV1
    // sequence header) claims a picture of 16,384 × 16,384. Their size is what the header
    // says; no picture is made.
    const std::filesystem::path corpus(ORMELIN_IMAGE_CORPUS);
    for (const char* name : {"heic-grid-canvas-16384x16384", "heic-fuzz-oom-8d1ea6e8", "heic-parameter-set-16384x16384",
                             "avif-sequence-header-16384x16384"}) {
        SCOPED_TRACE(name);
        const long before = peakResidentMb();
        const auto path = corpus / name;
        EXPECT_EQ(pixelSize(path), (PixelSize{24, 16}));
        EXPECT_FALSE(imageFingerprint(path));
        QFile file(QString::fromStdString(path.string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(imageFingerprintOfData(bytes));
        EXPECT_LT(peakResidentMb() - before, 200);
    }
    // The files they were made from still give their fingerprints.
    for (const char* name : {"heic", "heic-thumb", "avif", "avif-thumb"})
        EXPECT_TRUE(imageFingerprint(corpus / name)) << name;
}

TEST(StashImageDimensions, HeifBrandsAreRecognised)
{
    struct Case {
        std::string head;
        bool heif;
    };
    const Case cases[] = {
        {std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), true},
        {std::string("\0\0\0\x18" "ftypmif1\0\0\0\0mif1heic", 24), true},
        {std::string("\0\0\0\x14" "ftypisom\0\0\0\0mp41", 20), false},
        {std::string("\0\0\0\x18" "ftypavif\0\0\0\0avifmif1", 24), true},  // mif1 compatible
        {std::string("\0\0\0\x08" "ftyp", 8), false},
        {std::string("\x89PNG\r\n\x1a\n", 8), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(looksLikeHeif(QByteArrayView(c.head.data(), qsizetype(c.head.size()))), c.heif);
}

TEST(StashImageFingerprint, AlikeOnlyWhenTheyLookAlike)
{
    const QImage disc = test::picture(320, 240, 3);
    auto print = [](const std::string& bytes) {
        auto p = imageFingerprintOfData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        EXPECT_TRUE(p);
        return p.value_or(ImageFingerprint{});
    };
    QImage red(64, 64, QImage::Format_RGB32), blue(64, 64, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    blue.fill(QColor(20, 40, 200));
    struct Case {
        const char* name;
        std::string a, b;
        bool alike;
    };
    const Case cases[] = {
        {"one picture at two qualities", test::encode(disc, "jpg", 95), test::encode(disc, "jpg", 30), true},
        {"one picture as PNG and JPEG", test::encode(disc, "png"), test::encode(disc, "jpg", 80), true},
        {"one picture, slightly brighter", test::encode(disc, "png"),
         test::encode(QImage(disc).convertToFormat(QImage::Format_RGB32), "bmp"), true},
        {"opposite gradients", test::encode(test::picture(320, 240, 0), "png"),
         test::encode(test::picture(320, 240, 1), "png"), false},
        {"stripes and a disc", test::encode(test::picture(320, 240, 2), "png"), test::encode(disc, "png"), false},
        {"two flat colours", test::encode(red, "png"), test::encode(blue, "png"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(looksAlike(print(c.a), print(c.b), 10, 24), c.alike);
    }
    if (auto heic = test::encodeHeic(disc, 64)) {
        SCOPED_TRACE("HEIC with a thumbnail");
        EXPECT_TRUE(looksAlike(print(*heic), print(test::encode(disc, "png")), 10, 24));
    }
    if (auto heic = test::encodeHeic(disc)) {
        SCOPED_TRACE("HEIC without a thumbnail");
        EXPECT_TRUE(looksAlike(print(*heic), print(test::encode(disc, "png")), 10, 24));
    }
}

// The HEVC encoder that writes the HEIC fixtures keeps a few small buffers for the life of
// the process; the leak checker of sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libx265\n";
}

}  // namespace
}  // namespace ormelin::storage

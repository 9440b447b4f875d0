/*
 * Turns an image, from a path or from bytes, into a small fingerprint and compares two
 * fingerprints. A file is first decoded to a small preview: HEIF through HeifSource::preview,
 * anything else through qtPreview, which asks the decoder for a picture at most decodeEdge on a
 * side. Gzip bytes and unreadable files yield nothing. fingerprintOfImage then shrinks the preview
 * to 9 × 8 grey and derives the bits and the mean brightness. looksAlike compares two fingerprints
 * by differing bits and by brightness.
 */
#include "storage/image_fingerprint.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <bit>
#include <cstdlib>

#include "storage/heif_source.h"
#include "storage/image_dimensions.h"

namespace ormelin::storage {

namespace {

// Decodes a small copy through Qt's image plugins. Formats whose decoder scales while
// decoding (JPEG) may be larger than the limit, since they are never decoded in full.
QImage qtPreview(QIODevice& device, const FingerprintLimits& limits)
{
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    const std::int64_t pixels = std::int64_t(size.width()) * size.height();
    const bool scalesWhileDecoding = reader.supportsOption(QImageIOHandler::ScaledSize);
    // A format that can scale while decoding may have 64 times as many pixels as the limit. With
    // the default of 40 million, that allows up to 2.56 billion pixels for such a format, against
    // 40 million for any other.
    if (pixels > (scalesWhileDecoding ? 64 : 1) * limits.maxDecodedPixels)
        return {};
    // Each side is capped at decodeEdge on its own, so the aspect ratio is not kept. A 4000 × 3000
    // image is asked for at 64 × 64, while 50 × 30 stays 50 × 30.
    reader.setScaledSize(QSize(std::min(size.width(), limits.decodeEdge), std::min(size.height(), limits.decodeEdge)));
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

std::optional<ImageFingerprint> fingerprintOf(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    return fingerprintOfImage(image);
}

}  // namespace

ImageFingerprint fingerprintOfImage(const QImage& image)
{
    // Nine columns give eight neighbouring pairs in each of the eight rows, which makes 64 bits.
    QImage grey = image.convertToFormat(QImage::Format_RGB32)
                      .scaled(9, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_Grayscale8);
    ImageFingerprint print;
    int sum = 0;
    for (int y = 0; y < 8; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < 8; ++x) {
            // Bits are shifted in from the right, so the first pair of the top row ends up as the
            // highest bit.
            print.bits = (print.bits << 1) | (row[x] < row[x + 1] ? 1u : 0u);
            // The sum covers the left eight columns of each row; its largest value, 64 × 255 =
            // 16320, fits easily in an int.
            sum += row[x];
        }
    }
    // Integer division rounds down, which keeps the mean within 0 … 255.
    print.meanGrey = sum / 64;
    return print;
}

std::optional<ImageFingerprint> imageFingerprint(const std::filesystem::path& path, FingerprintLimits limits)
{
    std::optional<ImageFingerprint> result;
    readImageFile(
        path, QIODevice::ReadOnly,
        [&](HeifSource& source) { result = fingerprintOf(source.preview(limits.maxDecodedPixels)); },
        [&](QFile& file) { result = fingerprintOf(qtPreview(file, limits)); });
    return result;
}

std::optional<ImageFingerprint> imageFingerprintOfData(QByteArrayView data, FingerprintLimits limits)
{
    if (data.isEmpty())
        return std::nullopt;
    if (looksLikeHeif(data.first(std::min<qsizetype>(data.size(), 64)))) {
        auto source = HeifSource::fromData(data);
        return source ? fingerprintOf(source->preview(limits.maxDecodedPixels)) : std::nullopt;
    }
    if (looksGzipped(data))
        return std::nullopt;
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fingerprintOf(qtPreview(buffer, limits));
}

int hammingDistance(std::uint64_t a, std::uint64_t b)
{
    // XOR leaves a 1 wherever the two hashes differ; popcount counts those bits.
    return std::popcount(a ^ b);
}

bool looksAlike(const ImageFingerprint& a, const ImageFingerprint& b, int maxDistance, int maxGreyDifference)
{
    // Both limits must hold: near-identical bits with very different brightness do not count as
    // alike.
    return hammingDistance(a.bits, b.bits) <= maxDistance && std::abs(a.meanGrey - b.meanGrey) <= maxGreyDifference;
}

}  // namespace ormelin::storage

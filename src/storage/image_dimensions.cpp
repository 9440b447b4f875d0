/*
 * Reads an image's pixel size from its header, from a path or from bytes in memory. readImageFile
 * opens the path with openImageFile, reads up to 64 leading bytes and picks a reader by them:
 * HEIF-family bytes go to a HeifSource over the same descriptor, gzip bytes go nowhere, and
 * anything else goes to a QFile wrapped around that descriptor. The descriptor is closed only
 * after the chosen callback returns. pixelSizeOfData makes the same choice over bytes in memory,
 * and both paths pass every size through validSize.
 */
#include "storage/image_dimensions.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/heif_source.h"

namespace ormelin::storage {

namespace {

// Turns a width or height of zero or below into no size, so a header that yields an empty or
// invalid QSize counts as unreadable.
std::optional<PixelSize> validSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return PixelSize{width, height};
}

std::optional<PixelSize> qtPixelSize(QIODevice& device)
{
    // The format is chosen from the bytes themselves; a descriptor or buffer has no file name to
    // go by.
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();  // header only; invalid when the format cannot tell
    return validSize(size.width(), size.height());
}

}  // namespace

bool looksLikeHeif(QByteArrayView head)
{
    static constexpr std::array<const char*, 10> brands = {"heic", "heix", "hevc", "hevx", "heim",
                                                           "heis", "hevm", "hevs", "mif1", "msf1"};
    // At least 12 bytes are needed: the box size, the "ftyp" type and a 4-byte major brand.
    if (head.size() < 12 || std::memcmp(head.data() + 4, "ftyp", 4) != 0)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(head.data());
    // The box size is stored big-endian in the first four bytes.
    const qsizetype boxSize = qsizetype((std::uint32_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
    // The scan stops at the end of the ftyp box or of the given bytes, whichever comes first, and
    // always covers the major brand. For example, a box size of 24 with 64 bytes given sets end to
    // 24, so the brands at offsets 8, 16 and 20 are checked; the minor version at 12 is skipped.
    const qsizetype end = std::min(head.size(), std::max<qsizetype>(boxSize, 12));
    // major brand at 8, then minor version, then compatible brands
    for (qsizetype at = 8; at + 4 <= end; at += (at == 8 ? 8 : 4)) {
        for (const char* brand : brands) {
            if (std::memcmp(head.data() + at, brand, 4) == 0)
                return true;
        }
    }
    return false;
}

bool looksGzipped(QByteArrayView head)
{
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0x1f && static_cast<unsigned char>(head[1]) == 0x8b;
}

int openImageFile(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct ::stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void readImageFile(const std::filesystem::path& path, QIODevice::OpenMode mode,
                   const std::function<void(HeifSource&)>& readHeif,
                   const std::function<void(QFile&)>& readOther)
{
    int fd = openImageFile(path);
    if (fd < 0)
        return;
    // 64 bytes are enough to hold the ftyp box's leading brands. pixelSizeOfData inspects the same
    // amount, so a file and its bytes are classified alike.
    std::array<char, 64> head{};
    ssize_t n;
    do {
        // pread leaves the descriptor's offset untouched, so the QFile below still starts reading
        // at byte 0. A read cut short by a signal is retried.
        n = ::pread(fd, head.data(), head.size(), 0);
    } while (n < 0 && errno == EINTR);
    // An empty file or a failed read gives n of zero or below, and then neither callback runs.
    if (n > 0 && looksLikeHeif(QByteArrayView(head.data(), n))) {
        // fromDescriptor does not take over fd. The HeifSource dies at the end of this block,
        // before the close below.
        if (auto source = HeifSource::fromDescriptor(fd))
            readHeif(*source);
    } else if (n > 0 && !looksGzipped(QByteArrayView(head.data(), n))) {
        QFile file;
        // DontCloseHandle is needed because this function closes fd itself. Without it the
        // descriptor would be closed twice.
        if (file.open(fd, mode, QFileDevice::DontCloseHandle))
            readOther(file);
    }
    ::close(fd);
}

std::optional<PixelSize> pixelSize(const std::filesystem::path& path)
{
    std::optional<PixelSize> result;
    readImageFile(
        path, QIODevice::ReadOnly | QIODevice::Unbuffered,
        [&](HeifSource& source) {
            if (auto size = source.primarySize())
                result = validSize(size->first, size->second);
        },
        [&](QFile& file) { result = qtPixelSize(file); });
    return result;
}

std::optional<PixelSize> pixelSizeOfData(QByteArrayView data)
{
    if (data.isEmpty())
        return std::nullopt;
    if (looksLikeHeif(data.first(std::min<qsizetype>(data.size(), 64)))) {
        auto source = HeifSource::fromData(data);
        if (!source)
            return std::nullopt;
        auto size = source->primarySize();
        return size ? validSize(size->first, size->second) : std::nullopt;
    }
    if (looksGzipped(data))
        return std::nullopt;
    // fromRawData does not copy; data stays alive until the buffer is destroyed at the end of this
    // call.
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    return qtPixelSize(buffer);
}

}  // namespace ormelin::storage

#pragma once

// Helpers of the Stash tests: files with given bytes and an exact allocation, images.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "storage/clutter_item.h"

namespace ormelin::storage::test {

// Writes `content` to path (parents created) and, when allocatedBytes is larger, reserves
// blocks up to it without changing the length.
inline std::filesystem::path writeBytes(const std::filesystem::path& path, const std::string& content,
                                        std::int64_t allocatedBytes = 0)
{
    std::filesystem::create_directories(path.parent_path());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot write " + path.string());
    std::size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("short write " + path.string());
        }
        done += std::size_t(n);
    }
    if (allocatedBytes > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, allocatedBytes) != 0) {
        ::close(fd);
        throw std::runtime_error("fallocate failed " + path.string());
    }
    ::close(fd);
    return path;
}

// Bytes that differ from file to file: a repeating pattern seeded by `seed`.
inline std::string patternBytes(std::size_t length, unsigned seed)
{
    std::string s(length, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x & 0xff);
    }
    return s;
}

inline std::int64_t allocatedOf(const std::filesystem::path& path)
{
    struct ::stat st;
    return ::lstat(path.c_str(), &st) == 0 ? std::int64_t(st.st_blocks) * 512 : -1;
}

inline std::string sha256Hex(const std::string& content)
{
    return QCryptographicHash::hash(QByteArrayView(content.data(), qsizetype(content.size())),
                                    QCryptographicHash::Sha256).toHex().toStdString();
}

// Pictures that look nothing alike, by number.
inline QImage picture(int width, int height, int kind)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    switch (kind % 4) {
    case 0: {  // left-to-right gradient
        QLinearGradient g(0, 0, width, 0);
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, Qt::white);
        p.fillRect(image.rect(), g);
        break;
    }
    case 1: {  // right-to-left gradient
        QLinearGradient g(0, 0, width, 0);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, Qt::black);
        p.fillRect(image.rect(), g);
        break;
    }
    case 2: {  // vertical stripes
        p.fillRect(image.rect(), Qt::white);
        for (int x = 0; x < width; x += std::max(1, width / 9))
            p.fillRect(x, 0, std::max(1, width / 18), height, Qt::black);
        break;
    }
    default: {  // a dark disc on a diagonal light gradient
        QLinearGradient g(0, 0, width, height);
        g.setColorAt(0, QColor(250, 250, 250));
        g.setColorAt(1, QColor(120, 120, 120));
        p.fillRect(image.rect(), g);
        p.setBrush(QColor(20, 40, 60));
        p.drawEllipse(image.rect().adjusted(width / 4, height / 4, -width / 4, -height / 4));
        break;
    }
    }
    return image;
}

inline std::string encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        throw std::runtime_error(std::string("cannot encode ") + format);
    return bytes.toStdString();
}

inline std::vector<std::string> paths(const std::vector<storage::ClutterItem>& items)
{
    std::vector<std::string> out;
    for (const auto& item : items)
        out.push_back(item.id);
    return out;
}

// A chain of `levels` folders named "d" below base, with one empty file at the bottom,
// made and removed through descriptors (its paths are far longer than PATH_MAX).
class DeepChain {
public:
    DeepChain(const std::filesystem::path& base, int levels, const char* bottomFile) : levels_(levels)
    {
        base_ = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int fd = ::dup(base_);
        for (int i = 0; i < levels && fd >= 0; ++i) {
            ::mkdirat(fd, "d", 0755);
            int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
        }
        if (fd >= 0) {
            ::close(::openat(fd, bottomFile, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            bottom_ = bottomFile;
            ::close(fd);
        }
    }
    ~DeepChain()
    {
        // Down to the bottom holding one descriptor, then back up through ".." removing each
        // level: no path ever gets long.
        int fd = ::dup(base_);
        int depth = 0;
        for (;;) {
            int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (next < 0)
                break;
            ::close(fd);
            fd = next;
            ++depth;
        }
        if (!bottom_.empty())
            ::unlinkat(fd, bottom_.c_str(), 0);
        for (; depth > 0; --depth) {
            int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = parent;
            if (fd < 0 || ::unlinkat(fd, "d", AT_REMOVEDIR) != 0)
                break;
        }
        if (fd >= 0)
            ::close(fd);
        ::close(base_);
    }
    DeepChain(const DeepChain&) = delete;
    DeepChain& operator=(const DeepChain&) = delete;

private:
    int base_ = -1;
    int levels_;
    std::string bottom_;
};

}  // namespace ormelin::storage::test

#include "ui/kit/icon_bytes.h"

#include <algorithm>

#include <zlib.h>

#include "platform/file_system.h"

namespace ormelin::ui {

namespace {

bool isCompressed(const QByteArray& bytes)
{
    return bytes.startsWith("\x1f\x8b");
}

bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// The whole of one gzip stream, or nothing when it is damaged or inflates beyond `limit`.
std::optional<QByteArray> inflated(const QByteArray& compressed, qsizetype limit, const std::atomic<bool>* stop)
{
    z_stream stream{};
    if (::inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)  // gzip framing only
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    constexpr qsizetype step = 256 << 10;
    QByteArray out;
    int status = Z_OK;
    // Room for one byte past the limit: a stream that fills it is too large.
    while (status == Z_OK && qsizetype(stream.total_out) <= limit && !stopped(stop)) {
        const auto done = qsizetype(stream.total_out);
        out.resize(std::min(done + step, limit + 1));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        stream.avail_out = uInt(out.size() - done);
        status = ::inflate(&stream, Z_NO_FLUSH);
    }
    const auto total = qsizetype(stream.total_out);
    ::inflateEnd(&stream);
    if (status != Z_STREAM_END || total > limit)
        return std::nullopt;
    out.truncate(total);
    return out;
}

}  // namespace

std::optional<QByteArray> readIconBytes(const std::filesystem::path& file, const std::atomic<bool>* stop)
{
    const auto read = platform::readFile(file, std::size_t(maxIconBytes));
    if (!read || read->empty())
        return std::nullopt;
    QByteArray bytes(read->data(), qsizetype(read->size()));
    if (!isCompressed(bytes))
        return bytes;
    auto picture = inflated(bytes, maxIconBytes, stop);
    if (!picture || isCompressed(*picture))
        return std::nullopt;
    return picture;
}

}  // namespace ormelin::ui

#include "storage/heif_source.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <sys/stat.h>

namespace ormelin::storage {

// Where libheif reads from: a descriptor read with pread, or bytes in memory.
struct HeifSource::Reader {
    int fd = -1;
    QByteArrayView data;
    std::int64_t length = 0;
    std::int64_t position = 0;
    heif_reader callbacks{};
};

namespace {

// The longest width or height an image's header may state (libheif's own default).
constexpr int maxHeaderEdge = 32768;

int readBytes(void* out, size_t size, void* userdata)
{
    auto* r = static_cast<HeifSource::Reader*>(userdata);
    if (r->position < 0 || std::int64_t(size) > r->length - r->position)
        return 1;
    if (size == 0)
        return 0;  // libheif may ask for nothing, into no buffer at all
    if (r->fd < 0) {
        std::memcpy(out, r->data.data() + r->position, size);
        r->position += std::int64_t(size);
        return 0;
    }
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(r->fd, static_cast<char*>(out) + done, size - done, off_t(r->position + std::int64_t(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 1;
        done += size_t(n);
    }
    r->position += std::int64_t(size);
    return 0;
}

int64_t position(void* userdata)
{
    return static_cast<HeifSource::Reader*>(userdata)->position;
}

int seekTo(int64_t to, void* userdata)
{
    auto* r = static_cast<HeifSource::Reader*>(userdata);
    if (to < 0 || to > r->length)
        return 1;
    r->position = to;
    return 0;
}

heif_reader_grow_status growTo(int64_t target, void* userdata)
{
    auto* r = static_cast<HeifSource::Reader*>(userdata);
    return target > r->length ? heif_reader_grow_status_size_beyond_eof : heif_reader_grow_status_size_reached;
}

struct HeifHandleDeleter {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct HeifImageDeleter {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
using HeifHandle = std::unique_ptr<heif_image_handle, HeifHandleDeleter>;
using HeifImage = std::unique_ptr<heif_image, HeifImageDeleter>;

HeifHandle primary(heif_context* context)
{
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok)
        return {};
    return HeifHandle(handle);
}

// Decodes one image (the primary image or a thumbnail) when it fits in a square of maxPixels.
// libheif allocates the canvas of a derived image (a grid of tiles, an overlay) by the size
// written in the item's own data, and the decoder allocates a picture by the size written in
// the coded stream's parameter sets; neither need agree with the header size checked here.
// Both are held to the context's size limit, which is lowered to that square first.
QImage decode(heif_context* context, const heif_image_handle* handle, std::int64_t maxPixels)
{
    const int edge = int(std::sqrt(double(std::max<std::int64_t>(maxPixels, 0))));
    const int width = heif_image_handle_get_width(handle);
    const int height = heif_image_handle_get_height(handle);
    if (width <= 0 || height <= 0 || width > edge || height > edge)
        return {};
    heif_context_set_maximum_image_size_limit(context, edge + 1);
    heif_image* raw = nullptr;
    if (heif_decode_image(handle, &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code != heif_error_Ok)
        return {};
    HeifImage image(raw);
    const int w = heif_image_get_width(raw, heif_channel_interleaved);
    const int h = heif_image_get_height(raw, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(raw, heif_channel_interleaved, &stride);
    if (!plane || w <= 0 || h <= 0 || std::int64_t(stride) < std::int64_t(w) * 3)
        return {};
    // Deep copy: the plane goes away with the heif image.
    return QImage(plane, w, h, stride, QImage::Format_RGB888).copy();
}

}  // namespace

HeifSource::HeifSource() : reader_(std::make_unique<Reader>()) {}

HeifSource::HeifSource(HeifSource&& other) noexcept
    : reader_(std::move(other.reader_)), context_(other.context_)
{
    other.context_ = nullptr;
}

HeifSource& HeifSource::operator=(HeifSource&& other) noexcept
{
    if (this != &other) {
        if (context_)
            heif_context_free(context_);
        reader_ = std::move(other.reader_);
        context_ = other.context_;
        other.context_ = nullptr;
    }
    return *this;
}

HeifSource::~HeifSource()
{
    if (context_)
        heif_context_free(context_);
}

std::optional<HeifSource> HeifSource::fromDescriptor(int fd)
{
    struct ::stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    HeifSource source;
    source.reader_->fd = fd;
    source.reader_->length = st.st_size;
    return parse(std::move(source));
}

std::optional<HeifSource> HeifSource::fromData(QByteArrayView data)
{
    HeifSource source;
    source.reader_->data = data;
    source.reader_->length = data.size();
    return parse(std::move(source));
}

std::optional<HeifSource> HeifSource::parse(HeifSource source)
{
    source.reader_->callbacks = heif_reader{1, position, readBytes, seekTo, growTo};
    source.context_ = heif_context_alloc();
    if (!source.context_)
        return std::nullopt;
    // Limits first: nothing is read before they are set. Parsing allocates nothing by an
    // image's size; decoding lowers the size limit further (see decode). Tiles are decoded
    // one after another on the calling thread: scans already decode files side by side.
    heif_context_set_maximum_image_size_limit(source.context_, maxHeaderEdge);
    heif_context_set_max_decoding_threads(source.context_, 0);
    if (heif_context_read_from_reader(source.context_, &source.reader_->callbacks, source.reader_.get(), nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    return source;
}

std::optional<std::pair<int, int>> HeifSource::primarySize() const
{
    auto handle = primary(context_);
    if (!handle)
        return std::nullopt;
    int w = heif_image_handle_get_width(handle.get());
    int h = heif_image_handle_get_height(handle.get());
    if (w <= 0 || h <= 0)
        return std::nullopt;
    return std::pair{w, h};
}

QImage HeifSource::preview(std::int64_t maxPixels) const
{
    auto handle = primary(context_);
    if (!handle)
        return {};
    heif_item_id thumbnailId = 0;
    if (heif_image_handle_get_list_of_thumbnail_IDs(handle.get(), &thumbnailId, 1) == 1) {
        heif_image_handle* raw = nullptr;
        if (heif_image_handle_get_thumbnail(handle.get(), thumbnailId, &raw).code == heif_error_Ok) {
            HeifHandle thumbnail(raw);
            const std::int64_t pixels = std::int64_t(heif_image_handle_get_width(raw)) * heif_image_handle_get_height(raw);
            if (pixels > 0 && pixels <= maxPixels) {
                if (auto image = decode(context_, thumbnail.get(), maxPixels); !image.isNull())
                    return image;
            }
        }
    }
    const std::int64_t pixels = std::int64_t(heif_image_handle_get_width(handle.get()))
                              * heif_image_handle_get_height(handle.get());
    if (pixels <= 0 || pixels > maxPixels)
        return {};
    return decode(context_, handle.get(), maxPixels);
}

}  // namespace ormelin::storage

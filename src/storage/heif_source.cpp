#include "storage/heif_source.h"

// Only the types and signatures: the library itself is opened at the first HEIF file.
#include <libheif/heif.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>
#include <sys/stat.h>

#include "platform/log_categories.h"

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

constexpr const char* heifLibraryName = "libheif.so.1";

// libheif, opened at the first HEIF file rather than linked: with the codecs it links (x265,
// aom, dav1d, de265) it takes tens of milliseconds to load and 1.5 MB resident, which every
// start would pay for a format most runs never meet. Only the functions used here are
// looked up; the handle is never closed.
struct HeifLibrary {
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_set_maximum_image_size_limit) setMaximumImageSizeLimit = nullptr;
    decltype(&heif_context_set_max_decoding_threads) setMaxDecodingThreads = nullptr;
    decltype(&heif_context_read_from_reader) readFromReader = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryImageHandle = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_image_handle_get_width) handleWidth = nullptr;
    decltype(&heif_image_handle_get_height) handleHeight = nullptr;
    decltype(&heif_image_handle_get_list_of_thumbnail_IDs) thumbnailIds = nullptr;
    decltype(&heif_image_handle_get_thumbnail) thumbnail = nullptr;
    decltype(&heif_decode_image) decodeImage = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;
    decltype(&heif_image_get_width) imageWidth = nullptr;
    decltype(&heif_image_get_height) imageHeight = nullptr;
    decltype(&heif_image_get_plane_readonly) planeReadonly = nullptr;
    QString error;  // why it cannot be used; empty when it can
};

template <typename Function>
void resolve(void* handle, const char* name, Function& function, QString& error)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (!function && error.isEmpty())
        error = QStringLiteral("%1 lacks %2").arg(QLatin1String(heifLibraryName), QLatin1String(name));
}

HeifLibrary openHeifLibrary()
{
    HeifLibrary library;
    void* handle = ::dlopen(heifLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        library.error = QString::fromLocal8Bit(reason ? reason : heifLibraryName);
        return library;
    }
    QString& error = library.error;
    resolve(handle, "heif_context_alloc", library.contextAlloc, error);
    resolve(handle, "heif_context_free", library.contextFree, error);
    resolve(handle, "heif_context_set_maximum_image_size_limit", library.setMaximumImageSizeLimit, error);
    resolve(handle, "heif_context_set_max_decoding_threads", library.setMaxDecodingThreads, error);
    resolve(handle, "heif_context_read_from_reader", library.readFromReader, error);
    resolve(handle, "heif_context_get_primary_image_handle", library.primaryImageHandle, error);
    resolve(handle, "heif_image_handle_release", library.handleRelease, error);
    resolve(handle, "heif_image_handle_get_width", library.handleWidth, error);
    resolve(handle, "heif_image_handle_get_height", library.handleHeight, error);
    resolve(handle, "heif_image_handle_get_list_of_thumbnail_IDs", library.thumbnailIds, error);
    resolve(handle, "heif_image_handle_get_thumbnail", library.thumbnail, error);
    resolve(handle, "heif_decode_image", library.decodeImage, error);
    resolve(handle, "heif_image_release", library.imageRelease, error);
    resolve(handle, "heif_image_get_width", library.imageWidth, error);
    resolve(handle, "heif_image_get_height", library.imageHeight, error);
    resolve(handle, "heif_image_get_plane_readonly", library.planeReadonly, error);
    return library;
}

// The library once opened; null (said once in the log) when it cannot be used.
const HeifLibrary* heif()
{
    static const HeifLibrary library = [] {
        HeifLibrary opened = openHeifLibrary();
        if (!opened.error.isEmpty())
            qCWarning(storageLog).noquote() << "HEIF images cannot be read:" << opened.error
                                            << "(the package libheif1 provides it)";
        return opened;
    }();
    return library.error.isEmpty() ? &library : nullptr;
}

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

// Handles and images exist only where the library was opened.
struct HeifHandleDeleter {
    void operator()(heif_image_handle* h) const { heif()->handleRelease(h); }
};
struct HeifImageDeleter {
    void operator()(heif_image* i) const { heif()->imageRelease(i); }
};
using HeifHandle = std::unique_ptr<heif_image_handle, HeifHandleDeleter>;
using HeifImage = std::unique_ptr<heif_image, HeifImageDeleter>;

HeifHandle primary(heif_context* context)
{
    heif_image_handle* handle = nullptr;
    if (heif()->primaryImageHandle(context, &handle).code != heif_error_Ok)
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
    const HeifLibrary& lib = *heif();
    const int width = lib.handleWidth(handle);
    const int height = lib.handleHeight(handle);
    if (width <= 0 || height <= 0 || width > edge || height > edge)
        return {};
    lib.setMaximumImageSizeLimit(context, edge + 1);
    heif_image* raw = nullptr;
    if (lib.decodeImage(handle, &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code != heif_error_Ok)
        return {};
    HeifImage image(raw);
    const int w = lib.imageWidth(raw, heif_channel_interleaved);
    const int h = lib.imageHeight(raw, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = lib.planeReadonly(raw, heif_channel_interleaved, &stride);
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
            heif()->contextFree(context_);
        reader_ = std::move(other.reader_);
        context_ = other.context_;
        other.context_ = nullptr;
    }
    return *this;
}

HeifSource::~HeifSource()
{
    if (context_)
        heif()->contextFree(context_);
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
    const HeifLibrary* lib = heif();
    if (!lib)
        return std::nullopt;
    source.reader_->callbacks = heif_reader{1, position, readBytes, seekTo, growTo};
    source.context_ = lib->contextAlloc();
    if (!source.context_)
        return std::nullopt;
    // Limits first: nothing is read before they are set. Parsing allocates nothing by an
    // image's size; decoding lowers the size limit further (see decode). Tiles are decoded
    // one after another on the calling thread: scans already decode files side by side.
    lib->setMaximumImageSizeLimit(source.context_, maxHeaderEdge);
    lib->setMaxDecodingThreads(source.context_, 0);
    if (lib->readFromReader(source.context_, &source.reader_->callbacks, source.reader_.get(), nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    return source;
}

std::optional<std::pair<int, int>> HeifSource::primarySize() const
{
    auto handle = primary(context_);
    if (!handle)
        return std::nullopt;
    int w = heif()->handleWidth(handle.get());
    int h = heif()->handleHeight(handle.get());
    if (w <= 0 || h <= 0)
        return std::nullopt;
    return std::pair{w, h};
}

QImage HeifSource::preview(std::int64_t maxPixels) const
{
    auto handle = primary(context_);
    if (!handle)
        return {};
    const HeifLibrary& lib = *heif();
    heif_item_id thumbnailId = 0;
    if (lib.thumbnailIds(handle.get(), &thumbnailId, 1) == 1) {
        heif_image_handle* raw = nullptr;
        if (lib.thumbnail(handle.get(), thumbnailId, &raw).code == heif_error_Ok) {
            HeifHandle thumbnail(raw);
            const std::int64_t pixels = std::int64_t(lib.handleWidth(raw)) * lib.handleHeight(raw);
            if (pixels > 0 && pixels <= maxPixels) {
                if (auto image = decode(context_, thumbnail.get(), maxPixels); !image.isNull())
                    return image;
            }
        }
    }
    const std::int64_t pixels = std::int64_t(lib.handleWidth(handle.get())) * lib.handleHeight(handle.get());
    if (pixels <= 0 || pixels > maxPixels)
        return {};
    return decode(context_, handle.get(), maxPixels);
}

}  // namespace ormelin::storage

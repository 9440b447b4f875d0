/*
 * Makes HEIC files in memory for the image tests. encodeHeic copies a QImage row by row into a
 * libheif image and encodes it with libheif's HEVC encoder at quality 80. When asked, it adds a
 * thumbnail, then writes the container through appendBytes, which gathers the output into a
 * std::string. Callers get no bytes when no HEVC encoder is available, so they can leave their
 * HEIC cases out.
 */
#pragma once

// HEIF/HEIC files for the Stash image tests, written with libheif's own encoder.
#include <libheif/heif.h>

#include <QImage>

#include <optional>
#include <string>

namespace ormelin::storage::test {

// Writer callback: appends each chunk libheif hands over to the std::string passed as userdata, so
// the file builds up in write order.
inline heif_error appendBytes(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<std::string*>(userdata)->append(static_cast<const char*>(data), size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// HEIC bytes of an image, with a thumbnail of at most thumbnailEdge pixels when asked;
// none when this libheif has no HEVC encoder.
inline std::optional<std::string> encodeHeic(const QImage& source, int thumbnailEdge = 0)
{
    // RGB888 gives three bytes per pixel, which is the layout of the interleaved RGB plane below
    // and of the width * 3 bytes copied per row.
    QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(context);
        return std::nullopt;
    }
    heif_encoder_set_lossy_quality(encoder, 80);
    heif_image* image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    // The plane's stride can be larger than width * 3, so each row is copied to its own stride
    // offset rather than as one block.
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + std::ptrdiff_t(y) * stride, rgb.constScanLine(y), std::size_t(rgb.width()) * 3);
    heif_image_handle* handle = nullptr;
    std::optional<std::string> out;
    if (heif_context_encode_image(context, image, encoder, nullptr, &handle).code == heif_error_Ok) {
        if (thumbnailEdge > 0) {
            heif_image_handle* thumb = nullptr;
            heif_context_encode_thumbnail(context, image, handle, encoder, nullptr, thumbnailEdge, &thumb);
            if (thumb)
                heif_image_handle_release(thumb);
        }
        std::string bytes;
        heif_writer writer{1, appendBytes};
        if (heif_context_write(context, &writer, &bytes).code == heif_error_Ok)
            out = std::move(bytes);
        heif_image_handle_release(handle);
    }
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return out;
}

}  // namespace ormelin::storage::test

#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QByteArrayView>
#include <QImage>

struct heif_context;

namespace ormelin::storage {

// A HEIF/HEIC file opened through libheif: its structure is parsed, no image is decoded
// until asked.
class HeifSource {
public:
    // Parses a file from an open descriptor (not taken over) or bytes that outlive the object.
    static std::optional<HeifSource> fromDescriptor(int fd);
    static std::optional<HeifSource> fromData(QByteArrayView data);

    HeifSource(HeifSource&&) noexcept;
    HeifSource& operator=(HeifSource&&) noexcept;
    ~HeifSource();

    // Width and height of the primary image (from its header boxes).
    std::optional<std::pair<int, int>> primarySize() const;

    // A small picture of the primary image for comparing looks: its embedded thumbnail when
    // it has one, else the primary image itself. Only an image that fits in a square of
    // maxPixels is decoded, and nothing the decoder allocates for it is larger.
    QImage preview(std::int64_t maxPixels) const;

    struct Reader;  // where libheif reads from

private:
    HeifSource();
    // Lets libheif parse the structure from reader_, whose source and length are set.
    static std::optional<HeifSource> parse(HeifSource source);

    std::unique_ptr<Reader> reader_;
    heif_context* context_ = nullptr;
};

}  // namespace ormelin::storage

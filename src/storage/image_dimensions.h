#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include <QByteArrayView>
#include <QIODevice>

class QFile;

namespace ormelin::storage {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The pixel width and height of the first image of a file, read from its header without
// decoding pixels: HEIF/HEIC through libheif, every other format Qt reads through its image
// plugins. None for anything that is not a readable image, or not a regular file.
std::optional<PixelSize> pixelSize(const std::filesystem::path& path);

// The same readers over bytes in memory.
std::optional<PixelSize> pixelSizeOfData(QByteArrayView data);

// True when the bytes start like an ISO base-media file of the HEIF family ("ftyp" box
// with a HEIF brand).
bool looksLikeHeif(QByteArrayView head);

// True when the bytes start like gzip. No photograph is stored compressed that way, but Qt's
// SVG reader takes a compressed drawing (".svgz") by its content whatever the file is named,
// and inflates it whole before it can tell its size: a 1 MB file may inflate to a gigabyte.
// The readers here never hand such bytes to Qt.
bool looksGzipped(QByteArrayView head);

}  // namespace ormelin::storage

namespace ormelin::storage {

// Opens an image file for reading: never through a link, never blocking on a pipe or
// device, regular files only. A descriptor the caller closes, or -1.
int openImageFile(const std::filesystem::path& path);

class HeifSource;

// Opens an image file as openImageFile does and hands it, by its first bytes, to readHeif
// as parsed by libheif or to readOther as a QFile opened with mode. Neither is called for a
// file that cannot be opened or read, nor readHeif when libheif cannot parse the file, nor
// readOther for gzip-compressed bytes.
void readImageFile(const std::filesystem::path& path, QIODevice::OpenMode mode,
                   const std::function<void(HeifSource&)>& readHeif,
                   const std::function<void(QFile&)>& readOther);

}  // namespace ormelin::storage

#pragma once

#include <QByteArray>

#include <atomic>
#include <filesystem>
#include <optional>

namespace ormelin::ui {

// The largest icon file read, and the most a compressed one may inflate to: a compressed
// icon may take no more memory than a plain one.
inline constexpr qsizetype maxIconBytes = 16 << 20;

// The bytes of an icon's picture file, ready for an image reader, without letting the file
// decide how much memory and time reading it takes: only a regular file of at most
// maxIconBytes is read (links followed; a FIFO or a device is refused at once), and a
// gzip-compressed picture (an ".svgz", whatever its name) is inflated here, to at most
// maxIconBytes, so the image reader never inflates anything itself. One that would inflate
// further, or is compressed twice, gives nothing. Once `stop` is set, inflating ends early
// with nothing.
std::optional<QByteArray> readIconBytes(const std::filesystem::path& file, const std::atomic<bool>* stop = nullptr);

}  // namespace ormelin::ui

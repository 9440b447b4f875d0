// Feeds arbitrary bytes to the image header readers and the look-alike decoder.
#include <QCoreApplication>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

#include "storage/image_dimensions.h"
#include "storage/image_fingerprint.h"

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

// The AV1 decoder libheif uses loses a few bytes on some broken streams: not this
// program's to fix.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdav1d.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qInstallMessageHandler(quiet);
    static QCoreApplication app(*argc, *argv);  // image plugins are found through it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto dimensions = ormelin::storage::pixelSizeOfData(bytes);
    if (dimensions && (dimensions->width <= 0 || dimensions->height <= 0))
        __builtin_trap();
    ormelin::storage::FingerprintLimits limits;
    limits.maxDecodedPixels = 4'000'000;  // keeps each run short
    (void)ormelin::storage::imageFingerprintOfData(bytes, limits);
    (void)ormelin::storage::looksLikeHeif(bytes);
    return 0;
}

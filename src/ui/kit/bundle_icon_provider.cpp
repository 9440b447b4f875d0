/*
 * Serves icons of application bundles and picture files to QML Image items, keyed by the path's
 * bytes in lowercase hex. requestImage picks a side and checks a cost-bounded cache under the
 * mutex. On a miss it decodes the path and finds the icon file, through Info.plist or
 * AppIcon.icns. It reads the bytes, keeps the largest picture and scales it; any failure gives the
 * painted tile. The stopping_ flag set by stop() is passed into reading so a read can end early,
 * and later misses skip the disk.
 */
#include "ui/kit/bundle_icon_provider.h"

#include <QBuffer>
#include <QFont>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QRegularExpression>

#include <sys/stat.h>

#include "platform/property_list.h"
#include "ui/kit/icon_bytes.h"
#include "ui/kit/symbol_map.h"

namespace ormelin::ui {

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a symbolic link counts as not a regular file even when it points at one.
bool isRegularFile(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A picture file given as the icon itself, as applications outside bundles have them.
bool isPictureFileName(const fs::path& path)
{
    const std::string extension = path.extension().native();
    return extension == ".png" || extension == ".svg" || extension == ".svgz" || extension == ".xpm";
}

// A name passing this is a single path component, so joining it to Resources names a direct child
// of that folder.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

}  // namespace

BundleIconProvider::BundleIconProvider() : QQuickImageProvider(QQuickImageProvider::Image)
{
    // Costs are counted in KiB (see the insert in requestImage), so this holds about 64 MiB of
    // pixels.
    cache_.setMaxCost(64 * 1024);  // KiB of pixels
}

std::optional<fs::path> BundleIconProvider::iconFile(const fs::path& bundle)
{
    const fs::path resources = bundle / "Contents" / "Resources";
    if (auto info = platform::readPropertyListDictionary(bundle / "Contents" / "Info.plist")) {
        const QVariant named = info->value(QStringLiteral("CFBundleIconFile"));
        if (named.typeId() == QMetaType::QString && isPlainName(named.toString())) {
            QString name = named.toString();
            // Only a name with no dot gets ".icns": "Foo" looks for Resources/Foo.icns, while
            // "Foo.png" is kept as it is.
            if (!name.contains(QLatin1Char('.')))
                name += QStringLiteral(".icns");
            const fs::path file = resources / name.toStdString();
            if (isRegularFile(file))
                return file;
        }
    }
    const fs::path standard = resources / "AppIcon.icns";
    if (isRegularFile(standard))
        return standard;
    return std::nullopt;
}

QImage BundleIconProvider::loadIcon(const fs::path& bundle, int side, const std::atomic<bool>* stop)
{
    // A picture file is its own icon; any other path is taken as a bundle.
    const auto file = isPictureFileName(bundle) ? std::optional(bundle) : iconFile(bundle);
    if (!file || !isRegularFile(*file))
        return {};
    auto bytes = readIconBytes(*file, stop);
    if (!bytes)
        return {};
    // The buffer reads the bytes in place, so `bytes` must outlive the buffer and the reader, as
    // these locals do.
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // An icon file holds the picture at several sizes: take the largest.
    QImage best;
    // imageCount can be 0 for single-picture formats, so at least one read is made; at most 32
    // pictures are tried.
    for (int i = 0; i < std::max(1, reader.imageCount()) && i < 32; ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        QImage image = reader.read();
        if (!image.isNull() && image.width() * image.height() > best.width() * best.height())
            best = image;
    }
    if (best.isNull())
        return {};
    // Aspect is kept, so a 256x128 picture at side 64 comes out 64x32.
    return best.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage BundleIconProvider::fallbackIcon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At side 128 the inset is 7.68 pixels, giving a tile about 112.6 wide with corners rounded at
    // 22% of it.
    const qreal inset = side * 0.06;
    const QRectF tile(inset, inset, side - 2 * inset, side - 2 * inset);
    QPainterPath shape;
    shape.addRoundedRect(tile, tile.width() * 0.22, tile.height() * 0.22);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, QColor(0xA9, 0xB4, 0xC2));
    fill.setColorAt(1, QColor(0x6C, 0x78, 0x88));
    painter.fillPath(shape, fill);
    QFont glyphFont(iconFontFamily());
    glyphFont.setPixelSize(int(side * 0.5));
    painter.setFont(glyphFont);
    painter.setPen(Qt::white);
    painter.drawText(tile, Qt::AlignCenter, materialIconFor(QStringLiteral("square.grid.2x2.fill")));
    return image;
}

QImage BundleIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // The larger requested dimension, or defaultSide when neither is positive, clamped to
    // 16..1024: 0x0 gives 128, 2000x10 gives 1024.
    const int side = std::clamp(std::max(requestedSize.width(), requestedSize.height()) > 0
                                    ? std::max(requestedSize.width(), requestedSize.height())
                                    : defaultSide,
                                16, 1024);
    // The side is part of the key, so one icon at two sizes is cached as two entries.
    const QString key = id + QLatin1Char('@') + QString::number(side);
    {
        QMutexLocker locker(&lock_);
        if (const QImage* cached = cache_.object(key)) {
            if (size)
                *size = cached->size();
            return *cached;
        }
    }
    QImage image;
    // The tile given here is neither cached nor counted in loads_.
    if (stopping_.load())
        return fallbackIcon(side);  // the window is closing: nobody waits for the icon
    if (auto bundle = bundleFromIconID(id))
        image = loadIcon(*bundle, side, &stopping_);
    if (image.isNull())
        image = fallbackIcon(side);
    {
        QMutexLocker locker(&lock_);
        ++loads_;
        // The fallback tile is cached too, so a bundle without a readable icon is not tried again
        // at this side; each entry costs at least 1 KiB.
        cache_.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    if (size)
        *size = image.size();
    return image;
}

int BundleIconProvider::loads() const
{
    QMutexLocker locker(&lock_);
    return loads_;
}

QString bundleIconSource(const fs::path& bundle)
{
    const std::string& bytes = bundle.native();
    return QStringLiteral("image://") + QLatin1String(BundleIconProvider::providerName) + QLatin1Char('/') +
           QString::fromLatin1(QByteArray(bytes.data(), qsizetype(bytes.size())).toHex());
}

std::optional<fs::path> bundleFromIconID(const QString& id)
{
    // Only a non-empty, even-length run of lowercase hex digits is accepted.
    static const QRegularExpression hex(QStringLiteral("^(?:[0-9a-f]{2})+$"));
    if (!hex.match(id).hasMatch())
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(id.toLatin1());
    fs::path bundle(bytes.toStdString());
    // Only an absolute path ending in ".app" or a picture extension is taken.
    if (!bundle.is_absolute() || (bundle.extension() != ".app" && !isPictureFileName(bundle)))
        return std::nullopt;
    return bundle;
}

// The flag is never cleared, so once set every later miss gets the tile.
void BundleIconProvider::stop()
{
    stopping_.store(true);
}

void addKitImageProviders(QQmlEngine& engine)
{
    engine.addImageProvider(QLatin1String(BundleIconProvider::providerName), new BundleIconProvider);
}

void stopKitImageProviders(QQmlEngine& engine)
{
    auto* provider = engine.imageProvider(QLatin1String(BundleIconProvider::providerName));
    // Does nothing when no provider is registered under the name or it is of another type.
    if (auto* icons = dynamic_cast<BundleIconProvider*>(provider))
        icons->stop();
}

}  // namespace ormelin::ui

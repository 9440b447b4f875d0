/*
 * Caches application icons per bundle identifier and loads each one on a worker thread. For a new
 * identifier, icon inserts an empty entry and starts lookUp. When the lookup finishes, its result
 * replaces the entry, resolved_ records it and iconResolved prompts the asker to call icon again.
 * lookUp finds the bundle, picks its icon file with iconFile, then decodes and scales it.
 */
#include "screens/cleanup/app_icon_cache.h"

#include <QBuffer>
#include <QImageReader>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/property_list.h"
#include "platform/running_applications.h"
#include "ui/kit/icon_bytes.h"

namespace ormelin::screens::cleanup {

AppIconCache::AppIconCache(platform::Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment))
{
}

std::filesystem::path AppIconCache::iconFile(const std::filesystem::path& bundle)
{
    std::string name = "AppIcon";
    // If the Info.plist cannot be read or names no non-empty string, "AppIcon" is kept.
    if (auto info = platform::readPropertyListDictionary(bundle / "Contents/Info.plist")) {
        const auto named = info->value("CFBundleIconFile");
        if (named.typeId() == QMetaType::QString && !named.toString().isEmpty())
            name = named.toString().toStdString();
    }
    // Only the last path component is used, so "icons/Foo" becomes Contents/Resources/Foo.icns.
    std::filesystem::path file = std::filesystem::path(name).filename();
    if (!file.has_extension())
        file += ".icns";
    return bundle / "Contents/Resources" / file;
}

std::optional<QImage> AppIconCache::lookUp(const platform::Environment& environment, const std::string& bundleID,
                                           int pixels)
{
    auto bundle = platform::applicationForBundleIdentifier(environment, bundleID);
    if (!bundle)
        return std::nullopt;
    auto bytes = ui::readIconBytes(iconFile(*bundle));
    if (!bytes)
        return std::nullopt;
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader picks a decoder from the bytes; a failed decode gives a null image and so no
    // icon.
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // The aspect ratio is kept: a 256×128 image becomes 48×24.
    return image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage AppIconCache::icon(const QString& bundleID)
{
    if (bundleID.isEmpty())
        return {};
    auto it = icons_.find(bundleID);
    // An empty entry means the lookup is pending or found nothing; both return a null image.
    if (it != icons_.end())
        return it->value_or(QImage());
    // The placeholder is inserted before the lookup starts, so asks made during the lookup do not
    // start another.
    icons_.insert(bundleID, std::nullopt);
    // The watcher goes with the cache: a lookup that ends after the screen is gone is dropped.
    auto* watcher = new QFutureWatcher<std::optional<QImage>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, bundleID] {
        icons_.insert(bundleID, watcher->result());
        resolved_.insert(bundleID, true);
        watcher->deleteLater();
        emit iconResolved(bundleID);
    });
    // The environment and the identifier are captured by value, so the worker reads no member of
    // the cache.
    watcher->setFuture(QtConcurrent::run([environment = environment_, id = bundleID.toStdString()] {
        return lookUp(environment, id, iconPixels);
    }));
    return {};
}

bool AppIconCache::isResolved(const QString& bundleID) const
{
    return resolved_.value(bundleID, false);
}

}  // namespace ormelin::screens::cleanup

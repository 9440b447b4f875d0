#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>

#include <atomic>
#include <filesystem>
#include <optional>

class QQmlEngine;

namespace ormelin::ui {

// The icons of application bundles, for Image items: "image://bundleicon/<id>", where the
// id is the bundle's path in hexadecimal (bytes kept exactly, nothing for QML to read).
// The icon is the file the bundle's Info.plist names under CFBundleIconFile (".icns" added
// when it has no extension), else Contents/Resources/AppIcon.icns, in any format Qt reads.
// A bundle without a readable icon gets the generic application tile: the Apps symbol on a
// grey rounded square. An id may also name a picture file (".png", ".svg", ".svgz",
// ".xpm"), the icon of an application outside a bundle, read as it is. Files are read as
// readIconBytes allows (a compressed picture inflates to a bounded size here). Images are
// cached by bundle and size.
class BundleIconProvider : public QQuickImageProvider {
public:
    static constexpr const char* providerName = "bundleicon";
    static constexpr int defaultSide = 128;

    BundleIconProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The icon file a bundle names, when it is a regular file inside Contents/Resources.
    static std::optional<std::filesystem::path> iconFile(const std::filesystem::path& bundle);
    // The bundle's icon at `side` pixels (aspect kept), or a null image. Once `stop` is set,
    // reading ends early with a null image.
    static QImage loadIcon(const std::filesystem::path& bundle, int side, const std::atomic<bool>* stop = nullptr);
    // The generic application tile.
    static QImage fallbackIcon(int side);

    // How many icons were read from disk, for tests of the cache.
    int loads() const;
    // The window is closing: the icon being read ends early, and no other is read (each
    // gets the generic tile), so closing does not wait for the files.
    void stop();

private:
    std::atomic<bool> stopping_ = false;
    mutable QMutex lock_;
    QCache<QString, QImage> cache_;
    int loads_ = 0;
};

// The Image source of a bundle's icon.
QString bundleIconSource(const std::filesystem::path& bundle);
// The bundle a source's id names; nullopt for an id that is not one.
std::optional<std::filesystem::path> bundleFromIconID(const QString& id);

// Adds the kit's image providers to an engine (which takes ownership).
void addKitImageProviders(QQmlEngine& engine);
// Stops their reading before the engine goes away (BundleIconProvider::stop).
void stopKitImageProviders(QQmlEngine& engine);

}  // namespace ormelin::ui

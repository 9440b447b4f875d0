#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/environment.h"

namespace ormelin::screens::cleanup {

// The application icons of the review tree's rows, looked up once per bundle identifier and
// kept: the first ask starts a lookup off the GUI thread (the application folders are
// searched for the bundle and its icon file read); rows ask again when it has resolved. An
// identifier without an installed application, or whose icon cannot be read, has no icon,
// and its rows show their kind symbol.
class AppIconCache : public QObject {
    Q_OBJECT

public:
    explicit AppIconCache(platform::Environment environment, QObject* parent = nullptr);

    // The icon, or a null image while it is looked up and when there is none.
    QImage icon(const QString& bundleID);
    // True once the lookup for the identifier has ended.
    bool isResolved(const QString& bundleID) const;

    // The lookup itself, synchronous: the icon of the bundle's application scaled to fit
    // `pixels` square, or nothing.
    static std::optional<QImage> lookUp(const platform::Environment& environment, const std::string& bundleID,
                                        int pixels);
    // The icon file a bundle names in its Info.plist (CFBundleIconFile, ".icns" added when it
    // has no extension; "AppIcon.icns" when it names none).
    static std::filesystem::path iconFile(const std::filesystem::path& bundle);

    static constexpr int iconPixels = 48;  // the 24-point frame at twice the density

signals:
    void iconResolved(const QString& bundleID);

private:
    platform::Environment environment_;
    QHash<QString, std::optional<QImage>> icons_;  // present but empty: still being looked up
    QHash<QString, bool> resolved_;
};

}  // namespace ormelin::screens::cleanup

/*
 * Paints a cached application icon in QML. Setting the cache or the bundle identifier fetches the
 * image from the cache again, and the cache's iconResolved for the same identifier triggers
 * another fetch once its lookup ends.
 */
#include "screens/cleanup/app_icon_item.h"

#include <QPainter>

namespace ormelin::screens::cleanup {

AppIconItem::AppIconItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
}

void AppIconItem::setCache(AppIconCache* cache)
{
    if (cache_ == cache)
        return;
    // Disconnecting first means only the current cache can trigger a refresh.
    QObject::disconnect(resolved_);
    cache_ = cache;
    if (cache_)
        resolved_ = connect(cache_, &AppIconCache::iconResolved, this, [this](const QString& id) {
            if (id == bundleID_)
                refresh();
        });
    emit cacheChanged();
    refresh();
}

void AppIconItem::setBundleID(const QString& bundleID)
{
    if (bundleID_ == bundleID)
        return;
    bundleID_ = bundleID;
    emit bundleIDChanged();
    refresh();
}

void AppIconItem::refresh()
{
    const bool had = hasIcon();
    image_ = cache_ ? cache_->icon(bundleID_) : QImage();
    // hasIconChanged fires only when the image switches between null and non-null; update always
    // schedules a repaint.
    if (had != hasIcon())
        emit hasIconChanged();
    update();
}

void AppIconItem::paint(QPainter* painter)
{
    if (image_.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), image_);
}

}  // namespace ormelin::screens::cleanup

#pragma once

#include <QPointer>
#include <QQuickPaintedItem>

#include "screens/cleanup/app_icon_cache.h"

namespace ormelin::screens::cleanup {

// Draws the application icon of a bundle identifier, stretched over the item, from the
// screen's icon cache. `hasIcon` is false while there is none to draw, so the row shows
// its kind symbol instead.
class AppIconItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::cleanup::AppIconCache* cache READ cache WRITE setCache NOTIFY cacheChanged)
    Q_PROPERTY(QString bundleID READ bundleID WRITE setBundleID NOTIFY bundleIDChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY hasIconChanged)

public:
    explicit AppIconItem(QQuickItem* parent = nullptr);

    AppIconCache* cache() const { return cache_; }
    void setCache(AppIconCache* cache);
    QString bundleID() const { return bundleID_; }
    void setBundleID(const QString& bundleID);
    bool hasIcon() const { return !image_.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void cacheChanged();
    void bundleIDChanged();
    void hasIconChanged();

private:
    void refresh();

    QPointer<AppIconCache> cache_;
    QString bundleID_;
    QImage image_;
    QMetaObject::Connection resolved_;
};

}  // namespace ormelin::screens::cleanup

#pragma once

#include <QObject>
#include <QString>

namespace ormelin::ui {

// One entry of a Banner's detail list: a `title` (an application, a file) and the `text`
// under it (why it stayed), both shown in full as they are. A `heading` is shown above the
// first entry of a run of entries with that heading ("Could not be uninstalled:").
struct BannerDetail {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString heading MEMBER heading)

public:
    QString title;
    QString text;
    QString heading = {};

    friend bool operator==(const BannerDetail&, const BannerDetail&) = default;
};

}  // namespace ormelin::ui

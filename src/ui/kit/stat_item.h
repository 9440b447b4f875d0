#pragma once

#include <QObject>
#include <QString>

namespace ormelin::ui {

// One figure of a StatStrip: what it counts and its value, both texts to show as they are.
struct StatItem {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)

public:
    QString label;
    QString value;

    friend bool operator==(const StatItem&, const StatItem&) = default;
};

}  // namespace ormelin::ui

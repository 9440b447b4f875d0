#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>

namespace ormelin::ui {

// What every QML file of the interface reads from C++: formatters, the symbol map, the
// palette and the few geometry rules of the shared components. Registered as the QML
// singleton "Kit".
class Kit : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    Q_PROPERTY(QString uiFont READ uiFont CONSTANT)

public:
    explicit Kit(QObject* parent = nullptr);

    QString iconFont() const;
    QString uiFont() const { return QStringLiteral("Inter"); }

    Q_INVOKABLE QString bytes(qint64 count) const;        // file style
    Q_INVOKABLE QString memoryBytes(qint64 count) const;  // memory style
    Q_INVOKABLE QString icon(const QString& symbol) const;
    Q_INVOKABLE QColor color(const QString& name) const;
    Q_INVOKABLE QColor color(const QString& name, qreal opacity) const;
    Q_INVOKABLE QString relativeShort(const QDateTime& date) const;
    Q_INVOKABLE QString relativeNamed(const QDateTime& date) const;
    Q_INVOKABLE qreal proportionBarWidth(qreal offered) const;
    Q_INVOKABLE qreal proportionFillWidth(qreal barWidth, qreal fraction) const;
    // An adaptive grid's column count and column width for the width available.
    Q_INVOKABLE int gridColumns(qreal available, qreal minimum, qreal maximum, qreal spacing) const;
    Q_INVOKABLE qreal gridColumnWidth(qreal available, qreal minimum, qreal maximum, qreal spacing) const;
};

// Registers Kit and the C++ components (FlowLayout) in the QML module "Ormelin" and loads
// the interface and icon fonts. Call once before loading QML.
void registerKitTypes();

}  // namespace ormelin::ui

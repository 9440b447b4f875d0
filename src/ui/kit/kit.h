#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>

#include "ui/kit/check_box_look.h"
#include "ui/kit/text_style.h"

namespace ormelin::ui {

// The platform's words (platform::platformWords, the one table of them) as QML reads them:
// Kit.words.showInFileManager.
class KitWords : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString computer READ computer CONSTANT)
    Q_PROPERTY(QString computerTitle READ computerTitle CONSTANT)
    Q_PROPERTY(QString fileManager READ fileManager CONSTANT)
    Q_PROPERTY(QString showInFileManager READ showInFileManager CONSTANT)

public:
    using QObject::QObject;
    QString computer() const;
    QString computerTitle() const;
    QString fileManager() const;
    QString showInFileManager() const;
};

// What every QML file of the interface reads from C++: formatters, the symbol map, the
// palette and the few geometry rules of the shared components. Registered as the QML
// singleton "Kit".
class Kit : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    Q_PROPERTY(QString uiFont READ uiFont CONSTANT)
    Q_PROPERTY(QString monospaceFont READ monospaceFont CONSTANT)
    Q_PROPERTY(ormelin::ui::KitWords* words READ words CONSTANT)

public:
    explicit Kit(QObject* parent = nullptr);

    QString iconFont() const;
    QString uiFont() const { return interfaceFontFamily(); }
    QString monospaceFont() const { return monospaceFontFamily(); }
    KitWords* words() const { return words_; }

    Q_INVOKABLE QString bytes(qint64 count) const;        // file style
    Q_INVOKABLE QString memoryBytes(qint64 count) const;  // memory style
    Q_INVOKABLE QString icon(const QString& symbol) const;
    Q_INVOKABLE QColor color(const QString& name) const;
    Q_INVOKABLE QColor color(const QString& name, qreal opacity) const;
    Q_INVOKABLE QString relativeShort(const QDateTime& date) const;
    Q_INVOKABLE QString relativeNamed(const QDateTime& date) const;
    // A style of the type scale (TextStyle.Body, …): size, weight, spacing, capitals.
    Q_INVOKABLE ormelin::ui::TextStyle textStyle(int name) const;
    // How a checkbox in a Qt.CheckState is drawn, or one a rule keeps out.
    Q_INVOKABLE ormelin::ui::CheckBoxLook checkBoxLook(int state, bool excluded) const;
    Q_INVOKABLE qreal proportionBarWidth(qreal offered, qreal maximum = 220) const;
    Q_INVOKABLE qreal proportionFillWidth(qreal barWidth, qreal fraction, qreal minimumFill = 2) const;
    // An adaptive grid's column count and column width for the width available.
    Q_INVOKABLE int gridColumns(qreal available, qreal minimum, qreal maximum, qreal spacing) const;
    Q_INVOKABLE qreal gridColumnWidth(qreal available, qreal minimum, qreal maximum, qreal spacing) const;

private:
    KitWords* words_;
};

// Registers Kit, the type scale, the confirmation prompt and the painted components
// (FlowLayout, RingGauge, CardBackground, LineChart) in the QML module "Ormelin" and loads
// the icon font. Call once before loading QML.
void registerKitTypes();

}  // namespace ormelin::ui

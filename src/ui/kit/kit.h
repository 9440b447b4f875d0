#pragma once

#include <QColor>
#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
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

class InputTracker;

// What every QML file of the interface reads from C++: formatters, the symbol map, the
// palette, the few geometry rules of the shared components and the keyboard's way through a
// window (focus_navigation.h). Registered as the QML singleton "Kit".
class Kit : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    Q_PROPERTY(QString uiFont READ uiFont CONSTANT)
    Q_PROPERTY(QString monospaceFont READ monospaceFont CONSTANT)
    Q_PROPERTY(ormelin::ui::KitWords* words READ words CONSTANT)
    // The keyboard moved last, not the pointer: focus rings show.
    Q_PROPERTY(bool keyboardNavigation READ keyboardNavigation NOTIFY keyboardNavigationChanged)

public:
    explicit Kit(QObject* parent = nullptr);

    QString iconFont() const;
    QString uiFont() const { return interfaceFontFamily(); }
    QString monospaceFont() const { return monospaceFontFamily(); }
    KitWords* words() const { return words_; }
    bool keyboardNavigation() const;

    Q_INVOKABLE QString bytes(qint64 count) const;        // file style
    Q_INVOKABLE QString memoryBytes(qint64 count) const;  // memory style
    Q_INVOKABLE QString icon(const QString& symbol) const;
    Q_INVOKABLE QColor color(const QString& name) const;
    Q_INVOKABLE QColor color(const QString& name, qreal opacity) const;
    Q_INVOKABLE QString relativeShort(const QDateTime& date) const;
    Q_INVOKABLE QString relativeNamed(const QDateTime& date) const;
    // A name shown already (a row's title, made visible) put into one of the program's
    // sentences: between quote marks, as ui::quotedShown quotes it ("Uninstall “Firefox”").
    Q_INVOKABLE QString quoted(const QString& shownName) const;
    // A style of the type scale (TextStyle.Body, …): size, weight, spacing, capitals.
    Q_INVOKABLE ormelin::ui::TextStyle textStyle(int name) const;
    // How a checkbox in a Qt.CheckState is drawn, or one a rule keeps out.
    Q_INVOKABLE ormelin::ui::CheckBoxLook checkBoxLook(int state, bool excluded) const;
    Q_INVOKABLE qreal proportionBarWidth(qreal offered, qreal maximum = 220) const;
    Q_INVOKABLE qreal proportionFillWidth(qreal barWidth, qreal fraction, qreal minimumFill = 2) const;
    // An adaptive grid's column count and column width for the width available.
    Q_INVOKABLE int gridColumns(qreal available, qreal minimum, qreal maximum, qreal spacing) const;
    Q_INVOKABLE qreal gridColumnWidth(qreal available, qreal minimum, qreal maximum, qreal spacing) const;

    // The keyboard's way through the window (see focus_navigation.h).
    Q_INVOKABLE bool contains(QQuickItem* ancestor, QQuickItem* item) const;
    Q_INVOKABLE void reveal(QQuickItem* item) const;
    // The item with the keyboard focus in the window of `item` (null when none has it).
    Q_INVOKABLE QQuickItem* activeFocusItem(QQuickItem* item) const;
    // Gives `item` the keyboard focus, with its focus ring when the keyboard moved last; false
    // (and nothing changes) when it is gone, hidden or disabled.
    Q_INVOKABLE bool placeFocus(QQuickItem* item) const;
    // Whether placeFocus would give `item` the focus: it is there, shown and enabled.
    Q_INVOKABLE bool canTakeFocus(QQuickItem* item) const;
    // The same for the first control below `container` that Tab reaches (the last with
    // `last`); false when it has none.
    Q_INVOKABLE bool focusFirst(QQuickItem* container, bool last = false) const;
    // The first shown item below `container` named `objectName`, or null.
    Q_INVOKABLE QQuickItem* findShown(QQuickItem* container, const QString& objectName) const;
    // The back button the window's Back key (Alt+Left) presses in `container`: the first shown
    // and enabled one with `back` set; null when none is.
    Q_INVOKABLE QQuickItem* backButton(QQuickItem* container) const;
    // For a control that had the keyboard and went off or out of sight: unless the keyboard
    // has gone elsewhere meanwhile, it goes to `preferred` if that can take it, else on to
    // the next control Tab reaches after the control.
    Q_INVOKABLE void passFocusOn(QQuickItem* item, QQuickItem* preferred = nullptr) const;
    // The same, for where `item` names (its `focusAfter`: an item, or a function that finds
    // it; undefined for none): while that is not there yet (the page is still busy with the
    // work the press started), it is looked for again every tenth of a second for up to
    // eight seconds, before the keyboard goes on to the next control. Unless the keyboard
    // has gone elsewhere meanwhile. `item` may be null: then only `after` is tried.
    Q_INVOKABLE void handFocusOn(QQuickItem* item, const QJSValue& after) const;
    // For a control that had the keyboard and is gone (its page made anew): the keyboard fell
    // back to `holder` (the scope around where it was); it goes to where `after` names once
    // that can take it (looked for as handFocusOn does), unless it has left `holder`
    // meanwhile; failing that, to the next control after `holder`.
    Q_INVOKABLE void handFocusFrom(QQuickItem* holder, const QJSValue& after) const;
    // A row of choices (tabs, chips) is one Tab stop, its chosen one: the arrows choose the
    // choice beside `item` (`step` −1 or 1, in reading order) by pressing it, and the keyboard
    // follows the choice.
    Q_INVOKABLE void chooseAdjacent(QQuickItem* item, int step) const;
    // Once the row of `item` has taken in a choice (and perhaps been made anew), gives the
    // keyboard to its chosen one; for a choice pressed or made anew while it had the focus.
    Q_INVOKABLE void followChoice(QQuickItem* item) const;

signals:
    void keyboardNavigationChanged();

private:
    void followChoiceIn(QQuickItem* row, const QByteArray& kind, QQuickWindow* window) const;

    KitWords* words_;
    InputTracker* input_;
};

// Loads the icon font and lets a screen reader read the progress bars' values and the
// headings' levels and the window's announcements. Call once before loading QML.
void setUpKit();

}  // namespace ormelin::ui

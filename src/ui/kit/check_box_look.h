#pragma once

#include <QObject>
#include <QString>
#include <Qt>

namespace ormelin::ui {

// How a checkbox is drawn: a symbol and its tint (a palette name).
struct CheckBoxLook {
    Q_GADGET
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString tint MEMBER tint)

public:
    QString symbol;
    QString tint;
    friend bool operator==(const CheckBoxLook&, const CheckBoxLook&) = default;
};

// The state's square in the accent colour ("square", "minus.square",
// "checkmark.square.fill"); for an item a rule keeps out, "xmark.circle" in the secondary
// colour whatever its state.
CheckBoxLook checkBoxLook(Qt::CheckState state, bool excluded);

}  // namespace ormelin::ui

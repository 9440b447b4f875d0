import QtQuick
import QtQuick.Layouts
import Ormelin

// Where a move of storage items to the Trash stands, beside its button on both storage
// screens: "Moving to the Trash… 3 of 10" while it runs, then what it moved ("12 MB moved to
// the Trash"). Its parts are
// named `namePrefix` + "TrashProgress" and + "Freed". `overDark` draws it on the Disk Map's
// dark frame.
RowLayout {
    id: status
    required property var outcome   // TrashMoveOutcome
    property string namePrefix
    property bool overDark: false

    spacing: 12

    UiText {
        objectName: status.namePrefix + "TrashProgress"
        visible: status.outcome.isTrashing
        text: status.outcome.progressText
        textStyle: TextStyle.Footnote
        color: status.overDark ? Qt.rgba(1, 1, 1, 0.7) : Kit.color("secondary")
    }
    RowLayout {
        objectName: status.namePrefix + "Freed"
        visible: status.outcome.showsFreed
        spacing: 4
        SymbolIcon { symbol: "checkmark.seal.fill"; size: 12; color: Kit.color("green") }
        UiText { text: status.outcome.freedText; textStyle: TextStyle.Footnote; weight: Font.Medium; tone: "green" }
    }
}

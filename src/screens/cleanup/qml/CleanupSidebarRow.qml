import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// A found category in the review's sidebar: its title over its size, highlighted while it
// is the one reviewed; a press reviews it.
AbstractButton {
    id: row
    property string title
    property string sizeText
    property bool highlighted: false

    text: title
    implicitHeight: label.implicitHeight + 24
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: title + ", " + sizeText
    Accessible.checkable: true
    Accessible.checked: highlighted
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()

    background: Rectangle {
        radius: 10
        color: row.highlighted ? Kit.color("accent", 0.12) : (row.hovered ? Kit.color("primary", 0.04) : "transparent")
        FocusRing { control: row; controlRadius: 10 }
    }
    contentItem: Item {
        ColumnLayout {
            id: label
            anchors.fill: parent
            anchors.margins: 12
            spacing: 4
            UiText { text: row.title; textStyle: TextStyle.Subtitle; weight: Font.DemiBold; Accessible.ignored: true }
            UiText { text: row.sizeText; weight: Font.Medium; tone: "accent"; Accessible.ignored: true }
        }
    }
}

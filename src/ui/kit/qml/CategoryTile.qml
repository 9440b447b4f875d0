import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// A pressable tile with a tinted symbol and a title.
AbstractButton {
    id: root
    property string title
    property string systemImage
    property color tint: Kit.color("accent")
    signal tapped()

    readonly property bool hovering: hovered
    text: title

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 8
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: title
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    onClicked: root.tapped()

    scale: pressed ? 0.97 : 1.0
    Behavior on scale { SpringAnimation { spring: 4.5; damping: 0.65; epsilon: 0.001 } }

    background: Rectangle {
        radius: 8
        color: root.hovering ? Kit.color("controlBackground", 0.8) : "transparent"
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutCubic } }
        FocusRing { control: root; controlRadius: 8 }
    }
    contentItem: RowLayout {
        spacing: 12

        SymbolTile { symbol: root.systemImage; tint: root.tint; side: 30; symbolSize: 16; emphasized: root.hovering }
        UiText { text: root.title; textStyle: TextStyle.Subtitle; Accessible.ignored: true }
        Item { Layout.fillWidth: true }
    }
}

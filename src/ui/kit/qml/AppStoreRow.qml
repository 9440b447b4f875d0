import QtQuick
import QtQuick.Layouts
import Ormelin

// A list row: gradient icon tile, title, two-line subtitle, an accessory and an optional pill.
Rectangle {
    id: root
    property string title
    property string subtitle
    property string systemImage
    property string action: ""        // the pill's label; empty for no pill
    // Whether the title is a name from outside (an application's), which the pill's
    // accessible name quotes; else one of the program's own ("Clean System Junk").
    property bool titleIsName: false
    property color tint: "transparent" // transparent: the accent colour
    property string pillName: ""       // the pill's object name, for tests and scripted steps
    property var focusAfter: null      // the pill's `focusAfter` (UiButton)
    default property alias accessory: accessoryColumn.data
    signal tapped()

    // The pill has the keyboard (a press that takes the row away hands it on).
    readonly property bool pillHasKeyboard: pill.activeFocus
    readonly property color effectiveTint: tint.a > 0 ? tint : Kit.color("accent")
    readonly property bool hovering: hover.hovered

    implicitHeight: row.implicitHeight + 24
    implicitWidth: row.implicitWidth + 28
    color: hovering ? Kit.color("controlBackground", 0.7) : "transparent"
    Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutCubic } }

    HoverHandler { id: hover }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 14

        SymbolTile {
            symbol: root.systemImage
            tint: root.effectiveTint
            side: 52
            symbolSize: 22
            filled: true
            scale: root.hovering ? 1.04 : 1.0
            Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        }

        ColumnLayout {
            id: accessoryColumn
            spacing: 4
            Layout.fillWidth: true
            UiText {
                text: root.title
                textStyle: TextStyle.Subtitle
                weight: Font.DemiBold
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
            }
            UiText {
                text: root.subtitle
                textStyle: TextStyle.Footnote
                tone: "secondary"
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }

        Item { Layout.minimumWidth: 12; Layout.preferredWidth: 12 }

        GetPill {
            id: pill
            objectName: root.pillName
            visible: root.action.length > 0
            text: root.action
            prominent: true
            // "Clean System Junk", "Update “Firefox”": each row's pill says what it acts on.
            Accessible.name: root.action + " " + (root.titleIsName ? Kit.quoted(root.title) : root.title)
            focusAfter: root.focusAfter
            onActivated: root.tapped()
        }
    }
}

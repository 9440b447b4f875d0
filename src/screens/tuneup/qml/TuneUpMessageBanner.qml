import QtQuick
import QtQuick.Layouts
import Ormelin

// A failure message at the top of a section, in red, with a button that dismisses it.
Rectangle {
    id: banner
    property string message
    signal dismissed()

    visible: message.length > 0
    implicitHeight: visible ? row.implicitHeight + 16 : 0
    radius: 8
    color: Kit.color("red", 0.10)
    border.width: 1
    border.color: Kit.color("red", 0.30)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 6
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8
        SymbolIcon { symbol: "exclamationmark.triangle.fill"; size: 13; color: Kit.color("red") }
        UiText {
            objectName: banner.objectName + "Text"
            text: banner.message
            size: 12
            color: Kit.color("red")
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        IconButton {
            objectName: banner.objectName + "Dismiss"
            symbol: "xmark"
            symbolSize: 11
            tip: "Dismiss"
            onClicked: banner.dismissed()
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Ormelin

// A section title with an optional "See All" button at the trailing edge.
RowLayout {
    id: root
    property string title
    property var seeAllAction: null

    spacing: 8

    UiText {
        text: root.title
        size: 22
        weight: Font.Bold
        Layout.alignment: Qt.AlignBaseline
    }
    Item { Layout.fillWidth: true }
    UiText {
        visible: typeof root.seeAllAction === "function"
        text: "See All"
        size: 13
        tone: "accent"
        Layout.alignment: Qt.AlignBaseline
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.seeAllAction()
        }
    }
}

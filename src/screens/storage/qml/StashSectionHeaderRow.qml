import QtQuick
import QtQuick.Layouts
import Ormelin

// A section title with "See All" at the trailing edge when an action is given.
RowLayout {
    id: header
    property string title
    property var action: null

    UiText { text: header.title; size: 22; weight: Font.Bold; Layout.alignment: Qt.AlignBaseline }
    Item { Layout.fillWidth: true }
    UiText {
        visible: typeof header.action === "function"
        text: "See All"
        size: 13
        weight: Font.DemiBold
        tone: "pink"
        Layout.alignment: Qt.AlignBaseline
        MouseArea { anchors.fill: parent; onClicked: header.action() }
    }
}

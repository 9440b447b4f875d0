import QtQuick
import QtQuick.Layouts
import Ormelin

// A section's title with, when `seeAllAction` is given (a function), a button at the
// trailing edge that calls it: "See All" unless `actionText` says otherwise, in `actionTint`.
RowLayout {
    id: root
    property string title
    property var seeAllAction: null
    property string actionText: "See All"
    property color actionTint: Kit.color("accent")

    spacing: 8

    UiText {
        text: root.title
        textStyle: TextStyle.Title
        Layout.alignment: Qt.AlignVCenter
        Accessible.role: Accessible.Heading
    }
    Item { Layout.fillWidth: true }
    UiButton {
        visible: typeof root.seeAllAction === "function"
        kind: UiButton.Plain
        size: UiButton.Small
        text: root.actionText
        contentColor: root.actionTint
        Layout.alignment: Qt.AlignVCenter
        onClicked: root.seeAllAction()
    }
}

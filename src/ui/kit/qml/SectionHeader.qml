import QtQuick
import QtQuick.Layouts
import Ormelin

// A section's title, optionally followed by a quiet `symbol` ("lock.fill") and a quiet
// `caption`: at the trailing edge ("12 events"), or with `captionAfterTitle` right after the
// title ("· refreshing every 5s"). When `seeAllAction` is given (a function), a button at
// the trailing edge calls it: "See All" unless `actionText` says otherwise, in
// `actionTint`; a screen reader hears it with the section's title ("See All Biggest Apps").
// The caption's object name is `captionName` (objectName + "Caption").
RowLayout {
    id: root
    property string title
    property string symbol
    property string caption
    property bool captionAfterTitle: false
    property string captionName: objectName + "Caption"
    property var seeAllAction: null
    property string actionText: "See All"
    property color actionTint: Kit.color("accent")

    spacing: 8

    UiText {
        text: root.title
        textStyle: TextStyle.Title
        Layout.alignment: Qt.AlignBaseline
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    SymbolIcon {
        visible: root.symbol.length > 0
        symbol: root.symbol
        size: 11
        color: Kit.color("tertiary")
        Layout.alignment: Qt.AlignVCenter
    }
    UiText {
        objectName: root.captionAfterTitle ? root.captionName : ""
        visible: root.captionAfterTitle && text.length > 0
        text: root.caption
        textStyle: TextStyle.Footnote
        tone: "tertiary"
        Layout.alignment: Qt.AlignBaseline
    }
    Item { Layout.fillWidth: true }
    UiText {
        objectName: root.captionAfterTitle ? "" : root.captionName
        visible: !root.captionAfterTitle && text.length > 0
        text: root.caption
        textStyle: TextStyle.Footnote
        tone: "secondary"
        Layout.alignment: Qt.AlignBaseline
    }
    UiButton {
        visible: typeof root.seeAllAction === "function"
        kind: UiButton.Plain
        size: UiButton.Small
        text: root.actionText
        // "See All Biggest Apps": each section's button says what it shows.
        Accessible.name: root.title.length > 0 ? root.actionText + " " + root.title : root.actionText
        contentColor: root.actionTint
        Layout.alignment: Qt.AlignVCenter
        onClicked: {
            const action = root.seeAllAction
            action()
        }
    }
}

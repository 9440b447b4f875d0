import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// A message across a page or a section, in the colour of its `tone` (Banner.Info, Success,
// Warning or Error): the tone's symbol (a spinner while `busy`), a `title`, an optional
// `message` under it and up to `maximumLines` of its `lines` (four unless told), each whole
// (then "and N more"), and at the trailing end an optional button (`actionText`, emitting
// `actionTriggered`) and, when `dismissible`, a close button (emitting `dismissed`).
// `overColor` draws its words white, for a dark or coloured frame.
// An optional detail list (`details`, ui::BannerDetail: each `title` with its `text` under
// it, both whole, and a `heading` above each run of entries that share one) follows under
// `detailsTitle`; past `detailsMaximumHeight` it scrolls.
// The list is a Tab stop of its own: the arrow keys, Page Up, Page Down, Home and End go
// from item to item, each a list item to a screen reader, heard with its text (what stayed
// and why), the first of a run with its heading. Hidden while it has no title. Sub-items
// are named after the
// banner: objectName + "Title", "Message" (or `messageName`), "Details" (the list), "Action",
// "Dismiss"; each detail `detailNamePrefix` + its title.
Rectangle {
    id: banner

    enum Tone { Info, Success, Warning, Error }

    property int tone: Banner.Warning
    property string title
    property string message
    property var lines: []
    property int maximumLines: 4
    property string actionText
    property bool dismissible: false
    property bool overColor: false
    property bool busy: false
    property string messageName: objectName + "Message"
    property var details: []
    property string detailsTitle
    property string detailNamePrefix: objectName + "Detail:"
    property real detailsMaximumHeight: 220
    signal actionTriggered()
    signal dismissed()

    readonly property color toneColor: Kit.color(["accent", "green", "Warning", "red"][tone])

    visible: title.length > 0
    implicitHeight: visible ? row.implicitHeight + 20 : 0
    implicitWidth: row.implicitWidth + 28
    radius: 12
    color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, overColor ? 0.2 : 0.12)
    border.width: 1
    border.color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.4)
    Accessible.role: busy ? Accessible.StatusBar : Accessible.AlertMessage
    Accessible.name: title
    Accessible.description: message

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        Spinner {
            visible: banner.busy
            Layout.alignment: Qt.AlignTop
            size: 16
            color: banner.toneColor
        }
        SymbolIcon {
            visible: !banner.busy
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            symbol: ["info.circle.fill", "checkmark.circle.fill", "exclamationmark.triangle.fill", "exclamationmark.triangle.fill"][banner.tone]
            size: 16
            color: banner.toneColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            UiText {
                objectName: banner.objectName + "Title"
                Layout.fillWidth: true
                text: banner.title
                weight: Font.DemiBold
                color: banner.overColor ? "white" : Kit.color("primary")
                wrapMode: Text.Wrap
            }
            UiText {
                objectName: banner.messageName
                visible: text.length > 0
                Layout.fillWidth: true
                text: banner.message
                textStyle: TextStyle.Footnote
                color: banner.overColor ? Qt.rgba(1, 1, 1, 0.75) : Kit.color("secondary")
                wrapMode: Text.Wrap
            }
            Repeater {
                model: banner.lines.slice(0, banner.maximumLines)
                delegate: UiText {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    textStyle: TextStyle.Caption
                    color: banner.overColor ? Qt.rgba(1, 1, 1, 0.7) : Kit.color("secondary")
                    // Whole: a line names an item and says why, and a long path has no spaces.
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                }
            }
            UiText {
                visible: banner.lines.length > banner.maximumLines
                text: "and " + (banner.lines.length - banner.maximumLines) + " more"
                textStyle: TextStyle.Caption
                color: banner.overColor ? Qt.rgba(1, 1, 1, 0.5) : Kit.color("tertiary")
            }
            UiText {
                visible: banner.details.length > 0 && text.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: banner.detailsTitle
                textStyle: TextStyle.Footnote
                weight: Font.Medium
                color: banner.overColor ? Qt.rgba(1, 1, 1, 0.75) : Kit.color("secondary")
                wrapMode: Text.Wrap
            }
            // The list: one Tab stop whenever it has items, whose arrow keys go from item to
            // item (Page Up, Page Down, Home and End by pages and to the ends), each heard
            // with its reason; the list scrolls to the one the keyboard is on.
            RowList {
                id: detailList
                objectName: banner.objectName + "Details"
                property Item focusedRow: null  // the item the keyboard was on last
                count: banner.details.length
                pageRows: Math.max(1, Math.floor(detailView.height * banner.details.length
                                                 / Math.max(1, detailColumn.implicitHeight)))
                visible: banner.details.length > 0
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(banner.detailsMaximumHeight, detailColumn.implicitHeight + 6)
                Accessible.name: banner.detailsTitle.length > 0 ? banner.detailsTitle : banner.title

                Connections {
                    target: banner
                    function onDetailsChanged() { detailList.current = 0 }
                }

                Flickable {
                    id: detailView
                    anchors.fill: parent
                    focus: true
                    clip: true
                    contentHeight: detailColumn.implicitHeight + 6
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentHeight > height
                    ScrollBar.vertical: ScrollBar { policy: detailView.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

                    ColumnLayout {
                        id: detailColumn
                        x: 3
                        y: 3
                        width: detailView.width - 6 - (detailView.interactive ? 12 : 0)
                        spacing: 6
                        Repeater {
                            model: banner.details
                            delegate: ColumnLayout {
                                id: detail
                                required property var modelData
                                required property int index
                                // The heading shown above the first entry of a run that shares one.
                                readonly property string runHeading: modelData.heading.length > 0
                                    && (index === 0 || banner.details[index - 1].heading !== modelData.heading)
                                    ? modelData.heading : ""
                                objectName: banner.detailNamePrefix + modelData.title
                                Layout.fillWidth: true
                                spacing: 1
                                focus: index === detailList.current
                                onActiveFocusChanged: if (activeFocus) detailList.focusedRow = detail
                                // An item of the list to a screen reader: the name with the reason,
                                // after the heading of its run.
                                Accessible.role: Accessible.ListItem
                                Accessible.name: (runHeading.length > 0 ? runHeading + " " : "") + modelData.title + ": "
                                                 + modelData.text
                                Accessible.selectable: true
                                Accessible.selected: index === detailList.current
                                UiText {
                                    visible: text.length > 0
                                    Layout.fillWidth: true
                                    Layout.topMargin: detail.index > 0 ? 4 : 0
                                    text: detail.runHeading
                                    textStyle: TextStyle.Footnote
                                    weight: Font.Medium
                                    color: banner.overColor ? Qt.rgba(1, 1, 1, 0.75) : Kit.color("secondary")
                                    wrapMode: Text.Wrap
                                    Accessible.ignored: true
                                }
                                UiText {
                                    Layout.fillWidth: true
                                    text: detail.modelData.title
                                    textStyle: TextStyle.Footnote
                                    weight: Font.DemiBold
                                    color: banner.overColor ? "white" : Kit.color("primary")
                                    wrapMode: Text.Wrap
                                    Accessible.ignored: true
                                }
                                UiText {
                                    Layout.fillWidth: true
                                    text: detail.modelData.text
                                    textStyle: TextStyle.Caption
                                    color: banner.overColor ? Qt.rgba(1, 1, 1, 0.7) : Kit.color("secondary")
                                    wrapMode: Text.Wrap
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }
                    // The ring of the item the keyboard is on.
                    FocusRing {
                        control: detailList.focusedRow
                        anchors.fill: undefined
                        x: detailColumn.x + (control ? control.x : 0) - 2
                        y: detailColumn.y + (control ? control.y : 0) - 2
                        width: (control ? control.width : 0) + 4
                        height: (control ? control.height : 0) + 4
                        radius: 4
                    }
                }
            }
        }
        UiButton {
            objectName: banner.objectName + "Action"
            visible: banner.actionText.length > 0
            Layout.alignment: Qt.AlignVCenter
            kind: UiButton.Tinted
            capsule: true
            size: UiButton.Small
            tint: banner.toneColor
            text: banner.actionText
            onClicked: banner.actionTriggered()
        }
        UiButton {
            objectName: banner.objectName + "Dismiss"
            visible: banner.dismissible
            Layout.alignment: Qt.AlignTop
            kind: UiButton.Icon
            size: UiButton.Small
            symbol: "xmark"
            text: "Dismiss"
            overColor: banner.overColor
            onClicked: banner.dismissed()
        }
    }
}

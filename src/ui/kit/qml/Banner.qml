import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// A message across a page or a section, in the colour of its `tone` (Banner.Info, Success,
// Warning or Error): the tone's symbol (a spinner while `busy`), a `title`, an optional
// `message` under it and up to four `lines` (then "and N more"), and at the trailing end an
// optional button (`actionText`, emitting `actionTriggered`) and, when `dismissible`, a close
// button (emitting `dismissed`). `overColor` draws its words white, for a dark or coloured frame.
// An optional detail list (`details`, ui::BannerDetail: each `title` with its `text` under
// it, both whole, and a `heading` above each run of entries that share one) follows under
// `detailsTitle`; past `detailsMaximumHeight` it scrolls.
// While the list scrolls it is a Tab stop of its own, scrolled with the arrow keys, Page Up,
// Page Down, Home and End. Hidden while it has no title. Sub-items are named after the
// banner: objectName + "Title", "Message" (or `messageName`), "Details" (the list), "Action",
// "Dismiss"; each detail `detailNamePrefix` + its title.
Rectangle {
    id: banner

    enum Tone { Info, Success, Warning, Error }

    property int tone: Banner.Warning
    property string title
    property string message
    property var lines: []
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
                model: banner.lines.slice(0, 4)
                delegate: UiText {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    textStyle: TextStyle.Caption
                    color: banner.overColor ? Qt.rgba(1, 1, 1, 0.7) : Kit.color("secondary")
                    elide: Text.ElideMiddle
                }
            }
            UiText {
                visible: banner.lines.length > 4
                text: "and " + (banner.lines.length - 4) + " more"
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
            Item {
                visible: banner.details.length > 0
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(banner.detailsMaximumHeight, detailColumn.implicitHeight)

                Flickable {
                    id: detailView
                    objectName: banner.objectName + "Details"
                    // While it scrolls, the list is a Tab stop that the arrow keys scroll.
                    readonly property bool visualFocus: activeFocus
                    anchors.fill: parent
                    clip: true
                    contentHeight: detailColumn.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentHeight > height
                    ScrollBar.vertical: ScrollBar { policy: detailView.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
                    activeFocusOnTab: interactive
                    Accessible.role: Accessible.List
                    Accessible.name: banner.detailsTitle.length > 0 ? banner.detailsTitle : banner.title

                    function scrollBy(delta) {
                        contentY = Math.max(0, Math.min(contentHeight - height, contentY + delta))
                    }
                    Keys.onUpPressed: scrollBy(-40)
                    Keys.onDownPressed: scrollBy(40)
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_PageUp)
                            scrollBy(-height)
                        else if (event.key === Qt.Key_PageDown)
                            scrollBy(height)
                        else if (event.key === Qt.Key_Home)
                            scrollBy(-contentHeight)
                        else if (event.key === Qt.Key_End)
                            scrollBy(contentHeight)
                        else
                            return
                        event.accepted = true
                    }

                    ColumnLayout {
                        id: detailColumn
                        width: detailView.width - (detailView.interactive ? 12 : 0)
                        spacing: 6
                        Repeater {
                            model: banner.details
                            delegate: ColumnLayout {
                                id: detail
                                required property var modelData
                                required property int index
                                objectName: banner.detailNamePrefix + modelData.title
                                Layout.fillWidth: true
                                spacing: 1
                                UiText {
                                    visible: text.length > 0
                                    Layout.fillWidth: true
                                    Layout.topMargin: detail.index > 0 ? 4 : 0
                                    text: detail.modelData.heading.length > 0
                                          && (detail.index === 0
                                              || banner.details[detail.index - 1].heading !== detail.modelData.heading)
                                          ? detail.modelData.heading : ""
                                    textStyle: TextStyle.Footnote
                                    weight: Font.Medium
                                    color: banner.overColor ? Qt.rgba(1, 1, 1, 0.75) : Kit.color("secondary")
                                    wrapMode: Text.Wrap
                                }
                                UiText {
                                    Layout.fillWidth: true
                                    text: detail.modelData.title
                                    textStyle: TextStyle.Footnote
                                    weight: Font.DemiBold
                                    color: banner.overColor ? "white" : Kit.color("primary")
                                    wrapMode: Text.Wrap
                                }
                                UiText {
                                    Layout.fillWidth: true
                                    text: detail.modelData.text
                                    textStyle: TextStyle.Caption
                                    color: banner.overColor ? Qt.rgba(1, 1, 1, 0.7) : Kit.color("secondary")
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                }
                FocusRing { control: detailView; controlRadius: 4 }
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

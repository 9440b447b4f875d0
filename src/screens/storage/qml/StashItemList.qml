import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The items of the category that match the search, on an inset card; in the grouped
// categories each group opens with its header.
Item {
    id: area
    property var viewModel

    Rectangle {
        anchors.fill: parent
        anchors.margins: 12
        radius: 10
        color: Kit.color("controlBackground")

        ListView {
            id: list
            objectName: "stashList"
            anchors.fill: parent
            anchors.margins: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: area.viewModel.items
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: Loader {
                id: entry
                required property string kind
                required property string sectionKey
                required property string eyebrow
                required property string recoverableText
                required property var itemId
                required property var name
                required property var folder
                required property var sizeText
                required property var ageText
                required property var symbol
                required property var selected
                width: list.width
                sourceComponent: kind === "header" ? header : row

                Component {
                    id: header
                    RowLayout {
                        objectName: "stashGroupHeader:" + entry.sectionKey
                        spacing: 6
                        Item { implicitWidth: 4 }
                        StashEyebrow { Layout.topMargin: 10; Layout.bottomMargin: 4; label: entry.eyebrow }
                        UiText {
                            Layout.topMargin: 10
                            Layout.bottomMargin: 4
                            text: entry.recoverableText
                            size: 10
                            weight: Font.DemiBold
                            tone: "secondary"
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
                Component {
                    id: row
                    StashClutterRow {
                        itemId: entry.itemId
                        name: entry.name
                        folder: entry.folder
                        sizeText: entry.sizeText
                        ageText: entry.ageText
                        symbol: entry.symbol
                        selected: entry.selected
                        onToggled: area.viewModel.toggle(entry.itemId)
                        onRevealed: area.viewModel.reveal(entry.itemId)
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Ormelin

// "Recent Activity": the count of entries and the first eight as rows, a list that the
// keyboard reads row by row (RowList), or "Nothing yet".
ColumnLayout {
    id: section
    objectName: "dashboardActivity"
    required property DashboardViewModel vm
    spacing: 14

    SectionHeader {
        Layout.fillWidth: true
        title: section.vm.texts.activity
        caption: section.vm.hasActivity ? section.vm.activityCount : ""
        captionName: "activityCount"
    }

    Card {
        visible: section.vm.hasActivity
        Layout.fillWidth: true
        style: Card.Quiet
        radius: 16
        implicitHeight: rows.implicitHeight

        // One Tab stop: the arrows, Home and End read the rows one by one, each whole.
        RowList {
            id: list
            objectName: "dashboardActivityList"
            anchors.fill: parent
            count: section.vm.activityRows.length
            Accessible.name: section.vm.texts.activity

            Column {
                id: rows
                width: parent.width
                Repeater {
                    // By count: the rows stay while the Dashboard refreshes, and the keyboard on
                    // the one it is on.
                    model: list.count
                    delegate: Column {
                        id: entry
                        required property int index
                        readonly property var modelData: section.vm.activityRows[index]
                        width: rows.width

                        Item {
                            id: line
                            objectName: "activityRow:" + entry.index
                            width: parent.width
                            height: content.implicitHeight + 20
                            focus: entry.index === list.current
                            Accessible.role: Accessible.ListItem
                            Accessible.name: entry.modelData.spoken
                            Accessible.selectable: true
                            Accessible.selected: entry.index === list.current

                            FocusRing { control: line; anchors.margins: 4; controlRadius: 8 }
                            RowLayout {
                                id: content
                                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                                anchors { leftMargin: 16; rightMargin: 16 }
                                spacing: 14

                                SymbolTile {
                                    symbol: entry.modelData.symbol
                                    side: 36
                                    symbolSize: 14
                                }
                                ColumnLayout {
                                    spacing: 2
                                    Layout.fillWidth: true
                                    UiText {
                                        objectName: "activityTitle:" + entry.index
                                        Layout.fillWidth: true
                                        text: entry.modelData.title
                                        weight: Font.DemiBold
                                        wrapMode: Text.Wrap
                                        Accessible.ignored: true
                                    }
                                    UiText {
                                        objectName: "activityDetail:" + entry.index
                                        Layout.fillWidth: true
                                        text: entry.modelData.detail
                                        textStyle: TextStyle.Caption
                                        tone: "secondary"
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        Accessible.ignored: true
                                    }
                                }
                                UiText {
                                    objectName: "activityDate:" + entry.index
                                    text: entry.modelData.date
                                    textStyle: TextStyle.Caption
                                    tone: "tertiary"
                                    Accessible.ignored: true
                                }
                            }
                        }
                        Separator {
                            visible: entry.modelData.divider
                            x: 56
                            width: parent.width - 56
                        }
                    }
                }
            }
        }
    }

    Card {
        objectName: "activityEmpty"
        visible: !section.vm.hasActivity
        Layout.fillWidth: true
        style: Card.Quiet
        radius: 16
        implicitHeight: empty.implicitHeight + 40

        EmptyState {
            id: empty
            objectName: "activityEmptyState"
            anchors.centerIn: parent
            width: parent.width - 32
            symbol: "tray.fill"
            symbolSize: 22
            symbolColor: Kit.color("tertiary")
            title: section.vm.texts.emptyTitle
            message: section.vm.texts.emptyMessage
        }
    }
}

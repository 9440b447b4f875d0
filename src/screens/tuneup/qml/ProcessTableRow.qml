import QtQuick
import QtQuick.Layouts
import Ormelin

// One process of the table: symbol, name (and bundle identifier), id, resident size and the
// quit button. The roles come from the view model's rows.
Rectangle {
    id: row
    required property int index
    required property int pid
    required property string name
    required property string bundleIdentifier
    required property string rssText
    required property string symbol
    required property bool quitEnabled
    required property color quitTint
    required property string quitTooltip
    signal quitRequested()

    objectName: "processRow:" + pid
    implicitHeight: Math.max(30, cells.implicitHeight + 8)
    color: index % 2 === 1 ? Kit.color("primary", 0.025) : "transparent"

    RowLayout {
        id: cells
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 8

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Item {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                SymbolIcon { anchors.centerIn: parent; symbol: row.symbol; size: 14; color: Kit.color("secondary") }
            }
            ColumnLayout {
                spacing: 1
                Layout.fillWidth: true
                UiText {
                    text: row.name
                    size: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.fillWidth: true
                }
                UiText {
                    visible: row.bundleIdentifier.length > 0
                    text: row.bundleIdentifier
                    size: 10
                    tone: "secondary"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.fillWidth: true
                }
            }
        }
        Text {
            text: row.pid
            font.family: "DejaVu Sans Mono"
            font.pixelSize: 12
            color: Kit.color("secondary")
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 60
        }
        Text {
            text: row.rssText
            font.family: "DejaVu Sans Mono"
            font.pixelSize: 12
            color: Kit.color("primary")
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 90
        }
        TuneUpTipArea {
            objectName: "processQuitTip:" + row.pid
            tip: row.quitTooltip
            Layout.preferredWidth: 50
            Layout.preferredHeight: 24
            IconButton {
                objectName: "processQuit:" + row.pid
                anchors.centerIn: parent
                symbol: "xmark.circle.fill"
                symbolSize: 15
                tint: row.quitTint
                enabled: row.quitEnabled
                onClicked: row.quitRequested()
            }
        }
    }
}

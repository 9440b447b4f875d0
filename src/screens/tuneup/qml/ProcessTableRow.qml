import QtQuick
import QtQuick.Layouts
import Ormelin

// One process of the table: symbol, name (and bundle identifier), id, resident size and the
// quit button. The roles come from the view model's rows; `current` marks the row the
// keyboard is on.
//
// A screen reader knows the row by what identifies the process, its name and id, and reads
// its resident size as the row's description. The size moves at every reading of the list:
// the description takes it when the row is made and when the keyboard is about to come to
// the row (readFigures), not at each reading, so the rows of the list say nothing while the
// figures move.
Rectangle {
    id: row
    required property int index
    required property int pid
    required property string name
    required property string bundleIdentifier
    required property bool hasBundleIdentifier
    required property string rssText
    required property string symbol
    required property bool quitEnabled
    required property color quitTint
    required property string quitTooltip
    required property string quitName
    property bool current: false
    signal quitRequested()

    // The figures as a screen reader last got them: taken as the row is made (which tells a
    // screen reader nothing), then only by readFigures.
    property string figures: rssText
    function readFigures() { figures = rssText }
    Component.onCompleted: figures = figures  // no longer follows rssText

    objectName: "processRow:" + pid
    implicitHeight: Math.max(30, cells.implicitHeight + 8)
    color: current ? Kit.color("accent", 0.14) : (index % 2 === 1 ? Kit.color("primary", 0.025) : "transparent")
    Accessible.role: Accessible.ListItem
    Accessible.name: name + ", " + pid
    Accessible.description: figures
    Accessible.selectable: true
    Accessible.selected: current
    // Asks to quit it, or says why it cannot be quit.
    Accessible.onPressAction: row.quitRequested()

    FocusRing { control: row; anchors.margins: 1 }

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
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.fillWidth: true
                    Accessible.ignored: true
                }
                UiText {
                    visible: row.hasBundleIdentifier
                    text: row.bundleIdentifier
                    textStyle: TextStyle.Caption2
                    tone: "secondary"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.fillWidth: true
                    Accessible.ignored: true
                }
            }
        }
        UiText {
            text: row.pid
            textStyle: TextStyle.Footnote
            monospace: true
            tone: "secondary"
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 60
            Accessible.ignored: true
        }
        UiText {
            text: row.rssText
            textStyle: TextStyle.Footnote
            monospace: true
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 90
            Accessible.ignored: true
        }
        Item {
            Layout.preferredWidth: 50
            Layout.preferredHeight: 24
            TipArea {
                objectName: "processQuitTip:" + row.pid
                anchors.centerIn: parent
                // Only the button that is off needs it (a new row's tip is told to a screen
                // reader as it is made).
                tip: row.quitEnabled ? "" : row.quitTooltip
                IconButton {
                    objectName: "processQuit:" + row.pid
                    symbol: "xmark.circle.fill"
                    symbolSize: 15
                    tint: row.quitTint
                    text: row.quitName
                    tip: row.quitTooltip
                    // Processes may share a name: the id tells their buttons apart.
                    Accessible.name: row.quitName + ", " + row.pid
                    enabled: row.quitEnabled
                    // The table is the one Tab stop: Space asks to quit the current row's.
                    focusPolicy: Qt.NoFocus
                    onClicked: row.quitRequested()
                }
            }
        }
    }
}

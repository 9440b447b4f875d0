import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One Stash item: checkbox, the file's kind, its name and folder, a note when it has not
// been opened for months, its size and a button that shows it in the file manager. A click
// anywhere but on the two buttons ticks it.
Item {
    id: row
    property string itemId
    property string name
    property string folder
    property string sizeText
    property string ageText
    property string symbol
    property bool selected
    signal toggled()
    signal revealed()

    objectName: "stashRow:" + folder + "/" + name
    implicitHeight: content.implicitHeight + 8

    MouseArea { anchors.fill: parent; onClicked: row.toggled() }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 12

        AbstractButton {
            objectName: "stashRowCheck:" + row.folder + "/" + row.name
            implicitWidth: 16
            implicitHeight: 16
            background: Rectangle {
                radius: 4
                color: row.selected ? Kit.color("accent") : Kit.color("controlBackground")
                border.width: row.selected ? 0 : 1
                border.color: Kit.color("primary", 0.3)
            }
            contentItem: SymbolIcon {
                visible: row.selected
                symbol: "checkmark"
                size: 11
                color: "white"
            }
            onClicked: row.toggled()
        }
        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 8
            color: Kit.color("accent", 0.1)
            SymbolIcon { anchors.centerIn: parent; symbol: row.symbol; size: 18; color: Kit.color("accent") }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            UiText {
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                size: 13
                weight: Font.DemiBold
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            UiText {
                Layout.fillWidth: true
                text: row.folder
                textFormat: Text.PlainText
                size: 11
                tone: "secondary"
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            UiText {
                visible: row.ageText.length > 0
                text: row.ageText
                size: 11
                weight: Font.Medium
                tone: "orange"
            }
        }
        Rectangle {
            implicitWidth: sizeLabel.implicitWidth + 20
            implicitHeight: sizeLabel.implicitHeight + 8
            radius: height / 2
            color: Kit.color("secondary", 0.1)
            UiText {
                id: sizeLabel
                anchors.centerIn: parent
                text: row.sizeText
                size: 12
                weight: Font.DemiBold
            }
        }
        IconButton {
            objectName: "stashRowReveal:" + row.folder + "/" + row.name
            symbol: "arrow.up.right.square"
            tip: Kit.words.showInFileManager
            onClicked: row.revealed()
        }
    }
}

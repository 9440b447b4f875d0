import QtQuick
import QtQuick.Layouts
import Ormelin

// One of the biggest applications: icon, name, version, size and an "Uninstall" pill.
Item {
    id: card
    property var app
    property string uninstallText
    property bool busy: false
    signal uninstall()

    implicitHeight: Math.max(110, row.implicitHeight + 32)
    objectName: "appCard:" + card.app.name

    Separator {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        opacity: 0.5
    }

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        spacing: 14

        AppIconImage {
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            Layout.alignment: Qt.AlignTop
            source: card.app.iconSource
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            UiText {
                objectName: "appCardName:" + card.app.name
                Layout.fillWidth: true
                text: card.app.name
                textStyle: TextStyle.Subtitle
                weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            UiText {
                objectName: "appCardVersion:" + card.app.name
                Layout.fillWidth: true
                text: card.app.versionLine
                textStyle: TextStyle.Caption
                tone: "secondary"
                elide: Text.ElideRight
            }
            UiText { text: card.app.sizeText; textStyle: TextStyle.Caption; weight: Font.Medium; tone: "tertiary" }
            // The leftovers' size goes under the pill when the card is too narrow for both.
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: 10
                GetPill {
                    id: pill
                    objectName: "appCardUninstall:" + card.app.name
                    text: card.uninstallText
                    available: !card.busy
                    // "Uninstall “Firefox”": each card's pill says which application it removes.
                    Accessible.name: card.uninstallText + " " + Kit.quoted(card.app.name)
                    onActivated: card.uninstall()
                }
                UiText {
                    visible: text.length > 0
                    width: Math.min(implicitWidth, parent.width)
                    height: pill.height
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: card.app.leftoverText
                    textStyle: TextStyle.Caption2
                    tone: "orange"
                }
            }
        }
    }
}

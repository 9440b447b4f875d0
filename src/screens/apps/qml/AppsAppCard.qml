import QtQuick
import QtQuick.Layouts
import Ormelin

// One of the biggest applications: icon, name, version, size and an "Uninstall" pill.
Item {
    id: card
    property var app: ({})
    property bool busy: false
    signal uninstall()

    implicitHeight: Math.max(110, row.implicitHeight + 32)
    objectName: "appCard:" + (app.name || "")

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: Kit.color("separator", 0.5)
    }

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        spacing: 14

        AppIconImage {
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            Layout.alignment: Qt.AlignTop
            source: card.app.iconSource || ""
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            UiText {
                Layout.fillWidth: true
                text: card.app.name || ""
                size: 14
                weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            UiText { Layout.fillWidth: true; text: card.app.versionLine || ""; size: 11; tone: "secondary"; elide: Text.ElideRight }
            UiText { text: card.app.sizeText || ""; size: 11; weight: Font.Medium; tone: "tertiary" }
            RowLayout {
                Layout.fillWidth: false
                Layout.topMargin: 4
                spacing: 10
                GetPill {
                    objectName: "appCardUninstall:" + (card.app.name || "")
                    text: "Uninstall"
                    enabled: !card.busy
                    opacity: enabled ? 1 : 0.5
                    onActivated: card.uninstall()
                }
                UiText {
                    visible: text.length > 0
                    text: card.app.leftoverText || ""
                    size: 10
                    tone: "orange"
                }
            }
        }
    }
}

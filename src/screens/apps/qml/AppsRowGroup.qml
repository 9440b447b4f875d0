import QtQuick
import QtQuick.Layouts
import Ormelin

// Rows of AppStoreRow on a card, each but the last followed by a separator indented 80. Each
// row's title names an application or what one left, quoted where its pill names it.
// `activated` gives the key of the row whose button was pressed.
Card {
    id: group
    property var rows: []
    property string namePrefix: "row:"
    signal activated(string key)

    implicitHeight: column.implicitHeight
    clip: true

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0
        Repeater {
            model: group.rows
            delegate: ColumnLayout {
                id: linkRow
                required property var modelData
                Layout.fillWidth: true
                spacing: 0
                AppStoreRow {
                    objectName: group.namePrefix + linkRow.modelData.title
                    Layout.fillWidth: true
                    title: linkRow.modelData.title
                    titleIsName: true
                    subtitle: linkRow.modelData.subtitle
                    systemImage: linkRow.modelData.systemImage
                    action: linkRow.modelData.action
                    onTapped: group.activated(linkRow.modelData.key)
                }
                Separator {
                    visible: !linkRow.modelData.isLast
                    Layout.leftMargin: 80
                }
            }
        }
    }
}

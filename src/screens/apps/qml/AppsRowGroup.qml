import QtQuick
import QtQuick.Layouts
import Ormelin

// Rows of AppStoreRow on a rounded card, each but the last followed by a separator
// indented 80. A row's own systemImage and action win over the group's.
Rectangle {
    id: group
    property var rows: []
    property string namePrefix: "row:"
    property string systemImage: ""
    property string action: ""
    signal activated(var row)

    implicitHeight: column.implicitHeight
    radius: 12
    color: Kit.color("controlBackground")
    clip: true

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
        Repeater {
            model: group.rows
            delegate: ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 0
                AppStoreRow {
                    objectName: group.namePrefix + modelData.title
                    Layout.fillWidth: true
                    title: modelData.title
                    subtitle: modelData.subtitle
                    systemImage: modelData.systemImage !== undefined ? modelData.systemImage : group.systemImage
                    action: modelData.action !== undefined ? modelData.action : group.action
                    onTapped: group.activated(modelData)
                }
                Rectangle {
                    visible: !modelData.isLast
                    Layout.fillWidth: true
                    Layout.leftMargin: 80
                    Layout.preferredHeight: 1
                    color: Kit.color("separator")
                }
            }
        }
    }
}

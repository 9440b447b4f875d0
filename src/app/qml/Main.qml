import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: window
    title: "Ormelin"
    width: 1180
    height: 760
    minimumWidth: 980
    minimumHeight: 640
    visible: true

    property string selected: initialModule

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 220
            color: palette.alternateBase

            ListView {
                id: sidebar
                anchors.fill: parent
                anchors.topMargin: 12
                model: moduleRows
                delegate: ItemDelegate {
                    required property var modelData
                    width: ListView.view.width
                    height: 32
                    text: modelData.title
                    highlighted: window.selected === modelData.title
                    onClicked: window.selected = modelData.title
                }
            }
        }

        OrmelinBackground {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}

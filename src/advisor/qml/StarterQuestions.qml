import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The empty conversation: four questions, each sent at once when pressed.
ColumnLayout {
    id: starters
    property var controller: agent
    spacing: 12

    UiText { text: "Ask anything about cleanup or performance."; size: 13; tone: "secondary" }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: starters.controller.starterQuestionList()
            delegate: AbstractButton {
                id: question
                required property string modelData
                Layout.fillWidth: true
                implicitHeight: questionRow.implicitHeight + 14
                hoverEnabled: true
                background: Rectangle {
                    radius: 8
                    color: Kit.color("secondary", question.hovered ? 0.16 : 0.1)
                }
                contentItem: Item {
                    RowLayout {
                        id: questionRow
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        UiText { text: question.modelData; size: 12; Layout.fillWidth: true; elide: Text.ElideRight }
                        SymbolIcon { symbol: "arrow.up.right"; size: 10; color: Kit.color("secondary") }
                    }
                }
                onClicked: starters.controller.askStarter(question.modelData)
            }
        }
    }
}

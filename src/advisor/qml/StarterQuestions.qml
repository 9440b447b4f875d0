import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The empty conversation: four questions, each sent at once when pressed.
ColumnLayout {
    id: starters
    required property AgentController controller
    spacing: 12

    UiText {
        text: starters.controller.texts.starterIntro
        tone: "secondary"
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: starters.controller.starterQuestionList()
            delegate: AbstractButton {
                id: question
                required property string modelData
                Layout.fillWidth: true
                implicitHeight: implicitContentHeight + 14
                leftPadding: 10
                rightPadding: 10
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                text: modelData
                Accessible.role: Accessible.Button
                Accessible.name: modelData
                Keys.onReturnPressed: question.clicked()
                Keys.onEnterPressed: question.clicked()
                background: Rectangle {
                    radius: 8
                    color: Kit.color("secondary", question.down ? 0.2 : (question.hovered ? 0.16 : 0.1))
                    FocusRing { control: question; controlRadius: 8 }
                }
                contentItem: RowLayout {
                    UiText {
                        Layout.fillWidth: true
                        text: question.modelData
                        textStyle: TextStyle.Footnote
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                    SymbolIcon { symbol: "arrow.up.right"; size: 10; color: Kit.color("secondary") }
                }
                onClicked: starters.controller.askStarter(question.modelData)
            }
        }
    }
}

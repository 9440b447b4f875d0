import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// Opens the advisor's chat panel about one item, with a suggested question in the
// composer; nothing is sent. AskAIButton.Compact on list rows (symbol only), Full on
// summaries. Reached with Tab and drawn with the focus ring; Space and Enter press it.
AbstractButton {
    id: button
    enum Style { Compact, Full }

    property AgentController controller: Advisor.agent
    property string contextTitle
    property string contextBrief
    property var suggestedPrompt      // text, or undefined for an empty composer
    property int style: AskAIButton.Compact

    readonly property bool full: style === AskAIButton.Full
    property bool pulse: false

    implicitHeight: full ? 24 : 22
    implicitWidth: label.implicitWidth + (full ? 20 : 14)
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    scale: hovered ? 1.06 : (pulse ? breathing : 1.0)
    property real breathing: 1.0

    text: controller.texts.askAI
    Accessible.role: Accessible.Button
    Accessible.name: contextTitle.length > 0 ? text + ": " + contextTitle : text
    Accessible.description: controller.texts.askAITip

    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: controller.texts.askAITip

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    onClicked: button.controller.askAbout(button.contextTitle, button.contextBrief, button.suggestedPrompt)

    Behavior on scale { SpringAnimation { spring: 4.4; damping: 0.7; epsilon: 0.001 } }

    // The idle breathing between 1.0 and 1.015.
    SequentialAnimation {
        loops: Animation.Infinite
        running: true
        NumberAnimation { target: button; property: "breathing"; from: 1.0; to: 1.015; duration: 1600; easing.type: Easing.InOutQuad }
        NumberAnimation { target: button; property: "breathing"; from: 1.015; to: 1.0; duration: 1600; easing.type: Easing.InOutQuad }
    }
    Component.onCompleted: pulse = true

    background: Item {
        // The soft coloured shadow under the capsule.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: button.hovered ? 4 : 2
            anchors.bottomMargin: button.hovered ? -4 : -2
            radius: height / 2
            color: Qt.rgba(0.4, 0.4, 1.0, button.hovered ? 0.30 : 0.16)
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: Qt.rgba(0.55, 0.36, 1.0, 1) }
                GradientStop { position: 0.5; color: Qt.rgba(0.30, 0.55, 1.0, 1) }
                GradientStop { position: 1.0; color: Qt.rgba(0.20, 0.85, 0.95, 1) }
            }
            border.width: 0.5
            border.color: Qt.rgba(1, 1, 1, 0.25)
            // Highlight on the upper half.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 1
                height: parent.height / 2
                radius: height
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0.3) }
                    GradientStop { position: 1.0; color: Qt.rgba(1, 1, 1, 0) }
                }
            }
        }
        FocusRing { control: button; controlRadius: button.height / 2 }
    }

    // The label, centred: a child of the button itself, which has no padding.
    RowLayout {
        id: label
        anchors.centerIn: parent
        spacing: 5
        SymbolIcon { symbol: "sparkles"; size: button.full ? 12 : 11; color: "white" }
        UiText {
            visible: button.full
            text: button.text
            textStyle: TextStyle.Footnote
            weight: Font.DemiBold
            color: "white"
            Accessible.ignored: true
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// What a ConfirmDialog shows: a title (with an optional `symbol` beside it), the message,
// the `lines` ({ label, value, detail, fullText }; the last one a total unless
// `lastLineIsTotal` is false), a `note`, "Cancel", the optional second way to go ahead and
// the button that goes ahead, each named as the dialog says. It holds the keyboard: Enter
// emits `defaultPressed` unless a button takes its own; a press of a button emits its
// signal. The dialog decides what each answer does.
//
// The button Enter presses is the one drawn filled (red when it goes ahead with something
// that cannot be undone): the button that has the keyboard, else the default, "Cancel" when
// `cancelIsDefault` (the question ends something: by default, when the action is
// `destructive`). The others are bordered, a destructive one with a red label.
// A screen reader hears each line as one text, its label with its value ("System Junk,
// 14 items · 55.3 MB"), so reading the dialog out never drops a short label.
ColumnLayout {
    id: content
    property string symbol
    property string title
    property string message
    property var lines: []
    property bool lastLineIsTotal: true
    property string note
    property string confirmText
    property bool destructive: false
    property bool cancelIsDefault: destructive
    property bool confirmEnabled: true
    property string alternativeText
    property bool alternativeDestructive: false
    property string titleName
    property string messageName
    property string lineNamePrefix
    property string noteName
    property string cancelName
    property string alternativeName
    property string confirmName
    signal cancelPressed()
    signal alternativePressed()
    signal confirmPressed()
    signal defaultPressed()

    // The button Enter presses now: the one with the keyboard, else the default; null when
    // Enter does nothing (the button that goes ahead is off and is the default).
    readonly property Item enterButton: {
        for (const button of [cancelButton, alternativeButton, confirmButton]) {
            if (button.activeFocus)
                return button
        }
        if (cancelIsDefault)
            return cancelButton
        return confirmEnabled ? confirmButton : null
    }

    // Gives the keyboard to "Cancel" when `cancelFirst`, else to the button that goes ahead
    // when `confirmable`, else keeps it here; unless "Cancel" or the second button has it and
    // the question is not just `opening` (a button chosen for the last question is no choice
    // for this one).
    function focusDefault(cancelFirst, confirmable, opening) {
        const focused = Kit.activeFocusItem(content)
        if (!opening && (focused === cancelButton || focused === alternativeButton))
            return
        if (cancelFirst)
            cancelButton.forceActiveFocus(Qt.OtherFocusReason)
        else if (confirmable)
            confirmButton.forceActiveFocus(Qt.OtherFocusReason)
        else
            content.forceActiveFocus(Qt.OtherFocusReason)
    }

    spacing: 12
    focus: true
    // Enter takes the default button; a button with the keyboard takes its own Enter first.
    Keys.onReturnPressed: content.defaultPressed()
    Keys.onEnterPressed: content.defaultPressed()

    RowLayout {
        spacing: 10
        SymbolIcon {
            visible: content.symbol.length > 0
            symbol: content.symbol
            size: 18
            color: Kit.color("accent")
        }
        UiText {
            objectName: content.titleName
            Layout.fillWidth: true
            text: content.title
            textStyle: TextStyle.Title3
            weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
    }
    UiText {
        objectName: content.messageName
        Layout.fillWidth: true
        text: content.message
        tone: "secondary"
        wrapMode: Text.Wrap
    }

    Rectangle {
        visible: content.lines.length > 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(240, lineColumn.implicitHeight + 16)
        radius: 8
        color: Kit.color("primary", 0.04)

        Flickable {
            id: lineView
            anchors.fill: parent
            anchors.margins: 8
            anchors.leftMargin: 12
            anchors.rightMargin: interactive ? 4 : 12
            clip: true
            contentHeight: lineColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            ScrollBar.vertical: ScrollBar { policy: lineView.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

            ColumnLayout {
                id: lineColumn
                width: lineView.width - (lineView.interactive ? 12 : 0)
                spacing: 6
                Repeater {
                    model: content.lines
                    delegate: RowLayout {
                        id: line
                        required property var modelData
                        required property int index
                        readonly property bool total: content.lastLineIsTotal && line.index === content.lines.length - 1
                        readonly property bool detail: modelData.detail === true
                        // What the line stands for in full (a path whose label reads "~/…").
                        readonly property string fullText: modelData.fullText ? modelData.fullText : modelData.label
                        objectName: content.lineNamePrefix + line.fullText
                        Layout.fillWidth: true
                        spacing: 8
                        // One text to a screen reader: a label of a word or two read apart
                        // from its figure is taken for a control's label and left out.
                        Accessible.role: Accessible.StaticText
                        Accessible.name: [modelData.label, modelData.value].filter(part => part && part.length > 0).join(", ")
                        Accessible.description: line.fullText !== line.modelData.label ? line.fullText : ""
                        // The label wraps, so the folder names that tell two lines apart are
                        // never cut; the whole text shows on hover.
                        UiText {
                            objectName: line.objectName + ":label"
                            Layout.fillWidth: true
                            Layout.leftMargin: line.detail ? 16 : 0
                            text: line.modelData.label
                            textStyle: line.detail ? TextStyle.Footnote : TextStyle.Body
                            weight: line.total ? Font.DemiBold : Font.Normal
                            tone: line.detail ? "secondary" : "primary"
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                            HoverHandler { id: lineHover }
                            UiToolTip {
                                objectName: line.objectName + ":tip"
                                visible: lineHover.hovered
                                text: line.fullText
                            }
                        }
                        UiText {
                            Layout.alignment: Qt.AlignTop
                            text: line.modelData.value
                            textStyle: line.detail ? TextStyle.Footnote : TextStyle.Body
                            weight: line.total ? Font.DemiBold : Font.Medium
                            tone: line.detail ? "secondary" : "primary"
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }

    UiText {
        objectName: content.noteName
        visible: text.length > 0
        Layout.fillWidth: true
        text: content.note
        weight: Font.Medium
        tone: "orange"
        wrapMode: Text.Wrap
    }

    RowLayout {
        Layout.topMargin: 4
        Layout.fillWidth: true
        spacing: 10
        Item { Layout.fillWidth: true }
        UiButton {
            id: cancelButton
            objectName: content.cancelName
            Layout.minimumWidth: 84
            kind: content.enterButton === cancelButton ? UiButton.Primary : UiButton.Secondary
            text: "Cancel"
            onClicked: content.cancelPressed()
        }
        UiButton {
            id: alternativeButton
            objectName: content.alternativeName
            visible: content.alternativeText.length > 0
            Layout.minimumWidth: 84
            kind: content.enterButton === alternativeButton ? UiButton.Primary : UiButton.Secondary
            destructive: content.alternativeDestructive
            text: content.alternativeText
            enabled: content.confirmEnabled
            onClicked: content.alternativePressed()
        }
        UiButton {
            id: confirmButton
            objectName: content.confirmName
            Layout.minimumWidth: 84
            kind: content.enterButton === confirmButton ? UiButton.Primary : UiButton.Secondary
            destructive: content.destructive
            text: content.confirmText
            enabled: content.confirmEnabled
            onClicked: content.confirmPressed()
        }
    }
}

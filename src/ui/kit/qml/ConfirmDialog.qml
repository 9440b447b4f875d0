import QtQuick
import QtQuick.Controls
import Ormelin

// Asks before an action that needs the user's word: what will happen, the lines it takes
// (label and value; a `detail` line is indented under the one before it; a label wraps and
// shows its `fullText`, or itself, on hover), an optional note,
// "Cancel" and the button that goes ahead, red when the action is destructive.
//
// Open while `asking` holds. Each question is answered once: "Cancel" or Escape emits
// `cancelled`, the button that goes ahead emits `confirmed`, and the dialog closes; the owner
// clears `asking` in its handler. With an `alternativeText` a second button between the two
// goes ahead the other way and emits `alternativeChosen`. When `asking` turns false
// unanswered (the question was withdrawn), the dialog closes without a word.
//
// Enter takes the default button, which holds the keyboard each time the dialog opens,
// whatever had it when the last question closed: the one that goes ahead, but "Cancel" when
// the question ends something (the action or its alternative is destructive: it deletes for
// good, removes, ends a process), so neither Enter nor Space on opening does what cannot be
// undone; a button reached with Tab takes its own Enter. A screen reader meets a dialog named by the title and described by the message,
// its lines as text. Once closed, the keyboard goes back to the control that had it before
// (the button that asked), or to `focusAfter` (else the control's own `focusAfter`) when that
// one is gone, hidden or disabled, waiting a while for it (Kit.handFocusOn).
// A kit button that had it and goes off later (the removal done) passes it on the same way.
//
// Given a `prompt` (a ConfirmationPrompt), it shows that prompt and answers it.
Popup {
    id: dialog
    property ConfirmationPrompt prompt: null
    property bool asking: prompt ? prompt.pending : false
    property string title: prompt ? prompt.title : ""
    property string message: prompt ? prompt.message : ""
    property var lines: prompt ? prompt.lines : []     // [{ label, value, detail, fullText }]
    property bool lastLineIsTotal: true
    property string note: prompt ? prompt.note : ""    // a warning below the lines
    property string symbol              // a symbol beside the title
    property string confirmText: prompt ? prompt.confirmText : ""
    property bool destructive: prompt ? prompt.destructive : false
    property bool confirmEnabled: prompt ? prompt.confirmEnabled : true
    property string alternativeText: prompt ? prompt.alternativeText : ""
    property bool alternativeDestructive: prompt ? prompt.alternativeDestructive : false
    // Where the keyboard goes once the dialog closes when the control that had it before
    // cannot take it again: an item, or a function that finds it (the list a removal left).
    property var focusAfter: null
    // Read from the prompt itself: opening may come before the bindings above follow it.
    readonly property bool cancelIsDefault: prompt ? prompt.cancelIsDefault : destructive || alternativeDestructive
    signal confirmed()
    signal alternativeChosen()
    signal cancelled()
    onConfirmed: if (prompt) prompt.confirm()
    onAlternativeChosen: if (prompt) prompt.confirmAlternative()
    onCancelled: if (prompt) prompt.cancel()

    // The object names the screens' tests and screenshot steps find.
    property string namePrefix
    property string contentName: namePrefix + "ConfirmDialog"
    property string titleName: namePrefix + "ConfirmTitle"
    property string messageName: namePrefix + "ConfirmMessage"
    property string lineNamePrefix: namePrefix + "ConfirmLine:"
    property string noteName: namePrefix + "ConfirmNote"
    property string cancelName: namePrefix + "ConfirmCancel"
    property string confirmName: namePrefix + "ConfirmProceed"
    property string alternativeName: namePrefix + "ConfirmAlternative"
    objectName: namePrefix + "ConfirmPopup"

    QtObject {
        id: question
        property bool answered: true    // nothing asked yet
        property Item opener: null      // the control that had the keyboard before
        property Item returnTo: null    // the opener of the question just closed
    }

    enum Answer { Cancel, Confirm, Alternative }
    function answer(choice) {
        if (question.answered)
            return
        question.answered = true
        close()
        if (choice === ConfirmDialog.Confirm)
            confirmed()
        else if (choice === ConfirmDialog.Alternative)
            alternativeChosen()
        else
            cancelled()
    }
    function pressDefault() {
        if (cancelIsDefault)
            answer(ConfirmDialog.Cancel)
        else if (confirmEnabled)
            answer(ConfirmDialog.Confirm)
    }
    function follow() {
        question.answered = !asking
        if (asking)
            open()
        else
            close()
    }
    onAskingChanged: follow()
    Component.onCompleted: {
        // The dialog as a screen reader meets it: its title and its message.
        contentItem.parent.Accessible.name = Qt.binding(function() { return dialog.title })
        contentItem.parent.Accessible.description = Qt.binding(function() { return dialog.message })
        if (asking)
            follow()
    }
    onAboutToShow: question.opener = Kit.activeFocusItem(contentItem.parent.parent)
    onOpened: focusSoon.start()
    onClosed: {
        answer(ConfirmDialog.Cancel)   // Escape; a no-op after any other close
        question.returnTo = question.opener
        question.opener = null
        refocusSoon.start()
    }
    // Both once the event that opened or closed the dialog is over.
    Timer { id: focusSoon; interval: 0; onTriggered: dialog.focusDefault(true) }
    Timer {
        id: refocusSoon
        interval: 0
        onTriggered: {
            const opener = question.returnTo
            question.returnTo = null
            // The answer may have started work that takes the control away for a while (the
            // clean of the page it is on): the keyboard waits for where it goes after it.
            if (!Kit.placeFocus(opener))
                Kit.handFocusOn(opener, dialog.focusAfter ? dialog.focusAfter : (opener ? opener.focusAfter : undefined))
        }
    }
    onConfirmEnabledChanged: if (opened) focusDefault(false)

    // The default button takes the keyboard: on opening (`opening`) whatever had it, later
    // unless another button has it. Called while a new question comes in, it reads the
    // prompt itself: the bindings above may not have followed it yet.
    function focusDefault(opening) {
        const body = contentItem as ConfirmDialogBody
        body.focusDefault(prompt ? prompt.cancelIsDefault : dialog.destructive || dialog.alternativeDestructive,
                          prompt ? prompt.confirmEnabled && dialog.confirmEnabled : dialog.confirmEnabled, opening)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 80 : 420)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 24

    background: Rectangle {
        radius: 14
        color: Kit.color("controlBackground")
        border.width: 1
        border.color: Kit.color("primary", 0.08)
    }

    contentItem: ConfirmDialogBody {
        objectName: dialog.contentName
        symbol: dialog.symbol
        title: dialog.title
        message: dialog.message
        lines: dialog.lines
        lastLineIsTotal: dialog.lastLineIsTotal
        note: dialog.note
        confirmText: dialog.confirmText
        destructive: dialog.destructive
        cancelIsDefault: dialog.cancelIsDefault
        confirmEnabled: dialog.confirmEnabled
        alternativeText: dialog.alternativeText
        alternativeDestructive: dialog.alternativeDestructive
        titleName: dialog.titleName
        messageName: dialog.messageName
        lineNamePrefix: dialog.lineNamePrefix
        noteName: dialog.noteName
        cancelName: dialog.cancelName
        alternativeName: dialog.alternativeName
        confirmName: dialog.confirmName
        onCancelPressed: dialog.answer(ConfirmDialog.Cancel)
        onAlternativePressed: dialog.answer(ConfirmDialog.Alternative)
        onConfirmPressed: dialog.answer(ConfirmDialog.Confirm)
        onDefaultPressed: dialog.pressDefault()
    }
}

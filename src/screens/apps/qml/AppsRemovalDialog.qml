import QtQuick
import Ormelin

// The Apps pages' question before an uninstall or a move to the Trash: each application
// with its leftovers beneath it (and how each is removed, when not every one goes to the
// Trash), and a note: the packages a removal takes, refusals, and how many of the selected
// the filter or search hides.
ConfirmDialog {
    objectName: "appsRemovalDialog"
    lines: prompt ? prompt.lines.map(line => ({ label: line.name, value: line.sizeText, detail: line.isItem })) : []
    lastLineIsTotal: false
    note: prompt ? prompt.note : ""
    destructive: true
    confirmEnabled: prompt ? !prompt.busy && prompt.confirmable : false
    lineNamePrefix: "appsRemovalLine:"
    noteName: "appsRemovalNote"
    cancelName: "appsRemovalCancel"
    confirmName: "appsRemovalConfirm"
}

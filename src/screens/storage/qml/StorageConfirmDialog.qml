import QtQuick
import Ormelin

// The storage screens' question before a move to the Trash, bound to the screen's view
// model: what moves (count and size), "Cancel" and "Move to Trash".
ConfirmDialog {
    required property var viewModel
    confirmName: namePrefix + "ConfirmMove"
    symbol: "trash.fill"
    asking: viewModel.confirming
    title: viewModel.confirmTitle
    message: viewModel.confirmText
    confirmText: "Move to Trash"
    onConfirmed: viewModel.confirm()
    onCancelled: viewModel.dismissConfirmation()
}

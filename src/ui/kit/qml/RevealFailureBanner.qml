import QtQuick
import Ormelin

// Why an item could not be shown in the file manager (`reveal`'s failure), with Dismiss;
// nothing while nothing failed. Made when the failure comes rather than shown then, so its
// wrapped lines are laid out once. The banner is named "revealFailure" ("revealFailureTitle",
// "revealFailureMessage", "revealFailureDismiss").
Loader {
    id: holder
    required property FileManagerReveal reveal
    property bool overColor: false
    active: holder.reveal !== null && holder.reveal.failureTitle.length > 0
    visible: active

    sourceComponent: Banner {
        objectName: "revealFailure"
        tone: Banner.Error
        overColor: holder.overColor
        dismissible: true
        title: holder.reveal ? holder.reveal.failureTitle : ""
        message: holder.reveal ? holder.reveal.failureMessage : ""
        onDismissed: if (holder.reveal) holder.reveal.dismiss()
    }
}

import QtQuick
import Ormelin

// The Apps removal in the kit's banner. Under way: a spinner with what is being done.
// Afterwards: what the last uninstall or move freed, and each application or item that
// stayed where it was, with the reason, in full. Both Apps pages show it.
Banner {
    required property AppRemovalModel removal

    objectName: removal.busy ? "appsRemovalBusy" : "appsRemovalReport"
    busy: removal.busy
    tone: removal.busy ? Banner.Info : (removal.reportFailed ? Banner.Warning : Banner.Success)
    title: removal.busy ? removal.busyText : (removal.reportVisible ? removal.reportTitle : "")
    message: removal.busy ? "" : removal.reportFreedText
    messageName: "appsRemovalReportFreed"
    details: removal.busy ? [] : removal.reportFailures
    detailsTitle: removal.texts.couldNotMove
    detailNamePrefix: "appsRemovalFailure:"
    dismissible: !removal.busy
    onDismissed: removal.dismissReport()
}

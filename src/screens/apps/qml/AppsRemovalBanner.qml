import QtQuick
import Ormelin

// The Apps removal in the kit's banner. Under way: a spinner with what is being done.
// Afterwards: what the last uninstall or move took (moved to the Trash, freed), and each
// application or item that stayed where it was, with the reason, in full. Both Apps pages show it.
Banner {
    required property AppRemovalModel removal

    objectName: removal.busy ? "appsRemovalBusy" : "appsRemovalReport"
    busy: removal.busy
    tone: removal.busy ? Banner.Info : (removal.reportFailed ? Banner.Warning : Banner.Success)
    title: removal.busy ? removal.busyText : (removal.reportVisible ? removal.reportTitle : "")
    message: removal.busy ? "" : removal.reportFreedText
    messageName: "appsRemovalReportFreed"
    // Each run of failures carries its own heading: what stayed installed, what could not
    // be moved to the Trash.
    details: removal.busy ? [] : removal.reportFailures
    detailNamePrefix: "appsRemovalFailure:"
    dismissible: !removal.busy
    onDismissed: removal.dismissReport()
}

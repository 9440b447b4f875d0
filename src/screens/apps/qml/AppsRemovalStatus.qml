import QtQuick
import QtQuick.Layouts
import Ormelin

// Under way: a spinner with what is being done. Afterwards: what the last uninstall or move
// freed, and each application or item that stayed where it was, with the reason, in full.
ColumnLayout {
    id: status
    required property AppRemovalModel removal
    spacing: 8
    visible: removal.busy || removal.reportVisible

    Rectangle {
        objectName: "appsRemovalBusy"
        visible: status.removal.busy
        Layout.fillWidth: true
        implicitHeight: 40
        radius: 10
        color: Kit.color("accent", 0.08)
        Accessible.role: Accessible.StatusBar
        Accessible.name: status.removal.busyText
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 10
            Spinner { size: 18; color: Kit.color("accent") }
            UiText { Layout.fillWidth: true; text: status.removal.busyText; weight: Font.Medium; Accessible.ignored: true }
        }
    }

    Rectangle {
        id: report
        objectName: "appsRemovalReport"
        readonly property color tint: status.removal.reportFailed ? Kit.color("orange") : Kit.color("green")
        visible: status.removal.reportVisible
        Layout.fillWidth: true
        implicitHeight: reportColumn.implicitHeight + 24
        radius: 10
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.10)
        border.width: 1
        border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.45)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: status.removal.reportTitle
        Accessible.description: status.removal.reportFreedText

        ColumnLayout {
            id: reportColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12; leftMargin: 14; rightMargin: 10 }
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                SymbolIcon {
                    symbol: status.removal.reportFailed ? "exclamationmark.triangle.fill" : "checkmark.seal.fill"
                    size: 15
                    color: report.tint
                }
                UiText {
                    objectName: "appsRemovalReportTitle"
                    Layout.fillWidth: true
                    text: status.removal.reportTitle
                    weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                IconButton {
                    objectName: "appsRemovalReportDismiss"
                    symbol: "xmark"
                    text: status.removal.texts.dismiss
                    onClicked: status.removal.dismissReport()
                }
            }

            UiText {
                objectName: "appsRemovalReportFreed"
                Layout.fillWidth: true
                Layout.leftMargin: 23
                visible: text.length > 0
                text: status.removal.reportFreedText
                tone: "secondary"
                wrapMode: Text.Wrap
            }
            UiText {
                visible: status.removal.reportFailed
                text: status.removal.texts.couldNotMove
                textStyle: TextStyle.Footnote
                weight: Font.Medium
                tone: "secondary"
            }
            Repeater {
                model: status.removal.reportFailures
                delegate: ColumnLayout {
                    required property var modelData
                    objectName: "appsRemovalFailure:" + modelData.name
                    Layout.fillWidth: true
                    spacing: 1
                    UiText { Layout.fillWidth: true; text: modelData.name; textStyle: TextStyle.Footnote; weight: Font.DemiBold; wrapMode: Text.Wrap }
                    UiText { Layout.fillWidth: true; text: modelData.reason; textStyle: TextStyle.Caption; tone: "secondary"; wrapMode: Text.Wrap }
                }
            }
        }
    }
}

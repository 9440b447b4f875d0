import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// Under way: a spinner with what is being done. Afterwards: what the last uninstall or move
// freed, and each application or item that stayed where it was, with the reason.
ColumnLayout {
    id: status
    required property var prompt
    readonly property bool showBusy: prompt ? prompt.busy : false
    readonly property bool showReport: prompt ? prompt.reportVisible && !prompt.busy : false
    spacing: 8
    visible: showBusy || showReport

    Rectangle {
        id: busyRow
        objectName: "appsRemovalBusy"
        visible: status.showBusy
        Layout.fillWidth: true
        implicitHeight: 40
        radius: 10
        color: Kit.color("accent", 0.08)
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 10
            BusyIndicator { running: status.showBusy; Layout.preferredWidth: 20; Layout.preferredHeight: 20 }
            UiText { Layout.fillWidth: true; text: status.prompt ? status.prompt.busyText : ""; size: 13; weight: Font.Medium }
        }
    }

    Rectangle {
        id: report
        objectName: "appsRemovalReport"
        readonly property bool failed: status.prompt ? status.prompt.reportFailures.length > 0 : false
        visible: status.showReport
        Layout.fillWidth: true
        implicitHeight: reportColumn.implicitHeight + 24
        radius: 10
        color: failed ? Kit.color("orange", 0.10) : Kit.color("green", 0.10)
        border.width: 1
        border.color: failed ? Kit.color("orange", 0.45) : Kit.color("green", 0.45)

        ColumnLayout {
            id: reportColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12; leftMargin: 14; rightMargin: 10 }
            spacing: 6

            Item {
                Layout.fillWidth: true
                implicitHeight: Math.max(titleLine.implicitHeight, dismiss.implicitHeight)
                Row {
                    id: titleLine
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: report.failed ? "exclamationmark.triangle.fill" : "checkmark.seal.fill"
                        size: 15
                        color: report.failed ? Kit.color("orange") : Kit.color("green")
                    }
                    UiText {
                        objectName: "appsRemovalReportTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: status.prompt ? status.prompt.reportTitle : ""
                        size: 13
                        weight: Font.DemiBold
                    }
                    UiText {
                        objectName: "appsRemovalReportFreed"
                        anchors.verticalCenter: parent.verticalCenter
                        text: status.prompt ? status.prompt.reportFreedText : ""
                        size: 13
                        tone: "secondary"
                    }
                }
                IconButton {
                    id: dismiss
                    objectName: "appsRemovalReportDismiss"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "xmark"
                    tip: "Dismiss"
                    onClicked: status.prompt.dismissReport()
                }
            }

            UiText {
                visible: report.failed
                text: "Could not be moved to the Trash:"
                size: 12
                weight: Font.Medium
                tone: "secondary"
            }
            Repeater {
                model: status.prompt ? status.prompt.reportFailures : []
                delegate: ColumnLayout {
                    required property var modelData
                    objectName: "appsRemovalFailure:" + modelData.name
                    Layout.fillWidth: true
                    spacing: 1
                    UiText { text: modelData.name; size: 12; weight: Font.DemiBold }
                    UiText {
                        Layout.fillWidth: true
                        text: modelData.reason
                        size: 11
                        tone: "secondary"
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The list page's header (back button, title, scan area) over its statistics strip.
ColumnLayout {
    id: header
    required property var vm
    signal back()
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.topMargin: 14
        Layout.bottomMargin: 14
        spacing: 12

        AppsButton {
            objectName: "appsBackButton"
            symbol: "chevron.backward"
            title: "Overview"
            onClicked: header.back()
        }
        ColumnLayout {
            Layout.fillWidth: false
            spacing: 2
            UiText { text: "All Applications"; size: 20; weight: Font.Bold }
            UiText { text: "Inventory, uninstall, and clean up leftovers."; size: 12; tone: "secondary" }
        }
        Item { Layout.fillWidth: true }

        RowLayout {
            objectName: "appsScanProgress"
            visible: header.vm.stateName === "scanning"
            Layout.fillWidth: false
            spacing: 8
            BusyIndicator { running: parent.visible; Layout.preferredWidth: 16; Layout.preferredHeight: 16 }
            UiText { text: header.vm.coordinator ? header.vm.coordinator.stage : ""; size: 12; tone: "secondary" }
        }
        UiText {
            objectName: "appsScanError"
            visible: header.vm.stateName === "error"
            text: header.vm.coordinator ? header.vm.coordinator.errorMessage : ""
            size: 12
            tone: "red"
        }
        AppsButton {
            objectName: "appsRescanButton"
            visible: header.vm.stateName === "ready"
            enabled: header.vm.coordinator ? !header.vm.coordinator.isRemoving : false
            title: "Rescan"
            onClicked: header.vm.rescan()
        }
        AppsButton {
            objectName: "appsScanButton"
            visible: header.vm.stateName === "idle"
            title: "Scan"
            prominent: true
            onClicked: header.vm.coordinator.scan()
        }
    }

    Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Kit.color("separator") }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: stats.implicitHeight + 24
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Kit.color("accent", 0.05) }
            GradientStop { position: 1; color: Kit.color("accent", 0.01) }
        }
        RowLayout {
            id: stats
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 24; rightMargin: 24 }
            spacing: 18
            AppsStatPill { icon: "square.grid.2x2.fill"; label: "Installed"; value: header.vm.installedText; tint: Kit.color("blue") }
            AppsStatPill { icon: "internaldrive.fill"; label: "Occupies"; value: header.vm.occupiesText; tint: Kit.color("indigo") }
            AppsStatPill {
                icon: "sparkles"
                label: "Reclaimable"
                value: header.vm.reclaimableText
                tint: Kit.color(header.vm.reclaimableTint)
                emphasized: header.vm.reclaimableEmphasized
            }
            Item { Layout.fillWidth: true }
            RowLayout {
                objectName: "appsFreedLabel"
                visible: header.vm.freedText.length > 0
                Layout.fillWidth: false
                spacing: 4
                SymbolIcon { symbol: "checkmark.seal.fill"; size: 12; color: Kit.color("green") }
                UiText { text: header.vm.freedText; size: 12; weight: Font.Medium; tone: "green" }
            }
        }
    }

    Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Kit.color("separator") }
}

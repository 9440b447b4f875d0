import QtQuick
import QtQuick.Layouts
import Ormelin

// The list page's header (back button, title, scan area) over its statistics strip.
ColumnLayout {
    id: header
    required property ApplicationsListViewModel vm
    signal back()
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.topMargin: 14
        Layout.bottomMargin: 14
        spacing: 12

        UiButton {
            objectName: "appsBackButton"
            back: true
            symbol: "chevron.backward"
            text: header.vm.texts.back
            onClicked: header.back()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            UiText {
                Layout.fillWidth: true
                text: header.vm.texts.listTitle
                textStyle: TextStyle.Title2
                weight: Font.Bold
                elide: Text.ElideRight
                headingLevel: 1
                Accessible.role: Accessible.Heading
            }
            UiText {
                Layout.fillWidth: true
                text: header.vm.texts.listSubtitle
                textStyle: TextStyle.Footnote
                tone: "secondary"
                elide: Text.ElideRight
            }
        }

        RowLayout {
            objectName: "appsScanProgress"
            visible: header.vm.phase === ApplicationsListViewModel.Scanning
            Layout.fillWidth: false
            spacing: 8
            // The scan button beside it is the one spinner.
            UiText { text: header.vm.stageText; textStyle: TextStyle.Footnote; tone: "secondary" }
        }
        UiText {
            objectName: "appsScanError"
            visible: header.vm.phase === ApplicationsListViewModel.Error
            Layout.maximumWidth: 360
            text: header.vm.errorText
            textStyle: TextStyle.Footnote
            tone: "red"
            wrapMode: Text.Wrap
        }
        // "Scan", then busy while the scan runs (it keeps the keyboard), reading "Scanning…",
        // then "Rescan".
        UiButton {
            readonly property bool idle: header.vm.phase === ApplicationsListViewModel.Idle
            objectName: idle ? "appsScanButton" : "appsRescanButton"
            visible: header.vm.phase !== ApplicationsListViewModel.Error
            available: idle || header.vm.rescanEnabled
            busy: header.vm.phase === ApplicationsListViewModel.Scanning
            kind: idle ? UiButton.Primary : UiButton.Secondary
            text: busy ? header.vm.texts.scanning : (idle ? header.vm.texts.scan : header.vm.texts.rescan)
            onClicked: idle ? header.vm.scan() : header.vm.rescan()
        }
    }

    Separator {}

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
            AppsStatPill { icon: "square.grid.2x2.fill"; label: header.vm.texts.installed; figure: header.vm.installedText; tint: Kit.color("blue") }
            AppsStatPill { icon: "internaldrive.fill"; label: header.vm.texts.occupies; figure: header.vm.occupiesText; tint: Kit.color("indigo") }
            AppsStatPill {
                icon: "sparkles"
                label: header.vm.texts.reclaimable
                figure: header.vm.reclaimableText
                tint: Kit.color(header.vm.reclaimableTint)
                emphasized: header.vm.reclaimableEmphasized
            }
            Item { Layout.fillWidth: true }
            RowLayout {
                objectName: "appsFreedLabel"
                visible: header.vm.showsFreed
                Layout.fillWidth: false
                spacing: 4
                SymbolIcon { symbol: "checkmark.seal.fill"; size: 12; color: Kit.color("green") }
                UiText { text: header.vm.freedText; textStyle: TextStyle.Footnote; weight: Font.Medium; tone: "green" }
            }
        }
    }

    Separator {}
}

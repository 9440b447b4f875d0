import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The full application list: header with the scan controls, statistics, tabs with counts
// and search, the Uninstaller filter bar, the selected tab's body and its footer.
Item {
    id: page
    objectName: "appsListView"
    property var coordinator
    signal back()

    AppsListViewModel { id: vm; coordinator: page.coordinator }
    AppsRemovalPrompt { id: prompt; coordinator: page.coordinator }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        AppsListHeader {
            Layout.fillWidth: true
            vm: vm
            onBack: page.back()
        }

        AppsRemovalStatus {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: visible ? 10 : 0
            Layout.bottomMargin: visible ? 10 : 0
            prompt: prompt
        }

        AppsTabStrip { Layout.fillWidth: true; vm: vm }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Kit.color("separator") }

        AppsFilterBar {
            objectName: "appsFilterBar"
            Layout.fillWidth: true
            visible: vm.stateName === "ready" && vm.tab === "Uninstaller"
            vm: vm
        }
        Rectangle {
            visible: vm.stateName === "ready" && vm.tab === "Uninstaller"
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Kit.color("separator")
        }

        // The body: by state, then by tab.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Item {
                objectName: "appsBodyScanning"
                anchors.fill: parent
                visible: vm.bodyName === "scanning"
                BusyIndicator { anchors.centerIn: parent; running: parent.visible; width: 48; height: 48 }
            }
            Item {
                objectName: "appsBodyIdle"
                anchors.fill: parent
                visible: vm.bodyName === "idle"
                UiText { anchors.centerIn: parent; text: "Run a scan from the overview."; size: 13; tone: "secondary" }
            }
            AppsUninstallerTab {
                anchors.fill: parent
                visible: vm.bodyName === "apps" || vm.bodyName === "appsEmpty"
                vm: vm
            }
            AppsUpdaterTab {
                anchors.fill: parent
                visible: vm.bodyName === "updates" || vm.bodyName === "updatesEmpty"
                vm: vm
            }
            AppsLeftoversTab {
                anchors.fill: parent
                visible: vm.bodyName === "orphans" || vm.bodyName === "orphansEmpty"
                vm: vm
            }
        }

        Rectangle {
            visible: vm.stateName === "ready"
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Kit.color("separator")
        }
        RowLayout {
            objectName: "appsFooter"
            visible: vm.stateName === "ready"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            UiText { objectName: "appsFooterSummary"; text: vm.footerSummary; size: 12; tone: "secondary" }
            Item { Layout.fillWidth: true }
            BusyIndicator {
                visible: prompt.busy
                running: visible
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
            }
            AppsButton {
                objectName: "appsFooterButton"
                visible: vm.footerButton.length > 0
                enabled: vm.footerButtonEnabled
                prominent: true
                title: vm.footerButton
                onClicked: {
                    if (vm.tab === "Leftovers")
                        prompt.askMoveSelectedOrphans(vm.hiddenSelectedOrphans)
                    else
                        prompt.askUninstallSelected(vm.hiddenSelectedApps)
                }
            }
        }
    }

    AppsRemovalDialog { prompt: prompt }
}

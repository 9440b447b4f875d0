import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The full application list: header with the scan controls, statistics, tabs with counts
// and search, the Uninstaller filter bar, the selected tab's body and its footer. Ctrl+F
// goes to the search field.
Item {
    id: page
    objectName: "appsListView"
    required property ApplicationsListViewModel vm
    required property AppRemovalModel removal
    signal back()

    Shortcut {
        // Qt 6.4's qmllint does not find QtQuick's StandardKey enum, which the engine knows.
        sequences: [StandardKey.Find] // qmllint disable unqualified
        enabled: page.vm.showsSearch
        onActivated: tabStrip.focusSearch()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        AppsListHeader {
            Layout.fillWidth: true
            vm: page.vm
            onBack: page.back()
        }

        AppsRemovalBanner {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: visible ? 10 : 0
            Layout.bottomMargin: visible ? 10 : 0
            removal: page.removal
        }

        AppsTabStrip { id: tabStrip; Layout.fillWidth: true; vm: page.vm }
        Separator {}

        AppsFilterBar {
            objectName: "appsFilterBar"
            Layout.fillWidth: true
            visible: page.vm.showsFilterBar
            vm: page.vm
        }
        Separator { visible: page.vm.showsFilterBar }

        // The body: by state, then by tab.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Item {
                objectName: "appsBodyScanning"
                anchors.fill: parent
                visible: page.vm.body === ApplicationsListViewModel.Scanning
                Spinner { anchors.centerIn: parent; size: 36 }
            }
            EmptyState {
                objectName: "appsBodyIdle"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: page.vm.body === ApplicationsListViewModel.Idle
                title: page.vm.texts.runAScan
            }
            AppsUninstallerTab {
                anchors.fill: parent
                visible: page.vm.body === ApplicationsListViewModel.Apps
                         || page.vm.body === ApplicationsListViewModel.AppsEmpty
                vm: page.vm
            }
            AppsUpdaterTab {
                anchors.fill: parent
                visible: page.vm.body === ApplicationsListViewModel.Updates
                         || page.vm.body === ApplicationsListViewModel.UpdatesEmpty
                vm: page.vm
            }
            AppsLeftoversTab {
                anchors.fill: parent
                visible: page.vm.body === ApplicationsListViewModel.Orphans
                         || page.vm.body === ApplicationsListViewModel.OrphansEmpty
                vm: page.vm
            }
        }

        Separator { visible: page.vm.showsFooter }
        RowLayout {
            objectName: "appsFooter"
            visible: page.vm.showsFooter
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            UiText {
                objectName: "appsFooterSummary"
                Layout.fillWidth: true
                text: page.vm.footerSummary
                textStyle: TextStyle.Footnote
                tone: "secondary"
                elide: Text.ElideRight
            }
            UiButton {
                objectName: "appsFooterButton"
                visible: page.vm.showsFooterButton
                available: page.vm.footerButtonEnabled
                kind: UiButton.Primary
                busy: page.removal.busy
                text: page.vm.footerButton
                Accessible.name: page.vm.footerButtonName
                // Nothing left to remove: the keyboard goes back to the list.
                focusAfter: function() { return Kit.findShown(page, page.vm.body === ApplicationsListViewModel.Orphans ? "appsLeftoversList" : "appsList") }
                onClicked: page.vm.pressFooter()
            }
        }
    }
}

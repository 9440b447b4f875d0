import QtQuick
import QtQuick.Layouts
import Ormelin

// The explorer of a scanned folder: the crumbs, the ring chart beside the contents list,
// why a move left items or an item could not be shown in the file manager, and the selection
// bar with what a move would take.
ColumnLayout {
    id: explorer
    objectName: "diskMapExplorer"
    required property DiskMapViewModel vm
    spacing: 0

    DiskMapBreadcrumbBar { vm: explorer.vm; Layout.fillWidth: true }

    RowLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: 0

        DiskMapChartArea {
            vm: explorer.vm
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        DiskMapContentsPane {
            vm: explorer.vm
            Layout.preferredWidth: 340
            Layout.fillHeight: true
        }
    }

    Banner {
        objectName: "diskMapFailures"
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.bottomMargin: visible ? 8 : 0
        tone: Banner.Warning
        overColor: true
        title: explorer.vm.outcome.failureTitle
        lines: explorer.vm.outcome.failureLines
    }
    RevealFailureBanner {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.bottomMargin: visible ? 8 : 0
        overColor: true
        reveal: explorer.vm.fileManager
    }

    DiskMapSelectionBar { vm: explorer.vm; Layout.fillWidth: true }
}

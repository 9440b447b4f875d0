import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The explorer of a scanned folder: the crumbs, the ring chart beside the contents list,
// and the selection bar with what a move would take.
ColumnLayout {
    id: explorer
    objectName: "diskMapExplorer"
    property var viewModel
    spacing: 0

    DiskMapBreadcrumbBar { viewModel: explorer.viewModel; Layout.fillWidth: true }

    RowLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: 0

        DiskMapChartArea {
            viewModel: explorer.viewModel
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        DiskMapContentsPane {
            viewModel: explorer.viewModel
            Layout.preferredWidth: 340
            Layout.fillHeight: true
        }
    }

    StorageOutcomeBanner {
        objectName: "diskMapFailures"
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.bottomMargin: visible ? 8 : 0
        onDark: true
        title: explorer.viewModel.outcome.failureTitle
        lines: explorer.viewModel.outcome.failureLines
    }

    DiskMapSelectionBar { viewModel: explorer.viewModel; Layout.fillWidth: true }
}

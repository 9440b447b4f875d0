import QtQuick
import QtQuick.Layouts
import Ormelin

// RAM, CPU and Disk side by side, each with its figure, detail and sparkline. `cells` holds
// the three cells the view model builds (label, value, detail, tint, history).
RowLayout {
    id: strip
    objectName: "tuneUpStatStrip"
    property var cells: []

    spacing: 12

    TuneUpStatCell { cell: strip.cells.length > 0 ? strip.cells[0] : null; Layout.fillWidth: true; Layout.preferredWidth: 1 }
    TuneUpStatCell { cell: strip.cells.length > 1 ? strip.cells[1] : null; Layout.fillWidth: true; Layout.preferredWidth: 1 }
    TuneUpStatCell { cell: strip.cells.length > 2 ? strip.cells[2] : null; Layout.fillWidth: true; Layout.preferredWidth: 1 }
}

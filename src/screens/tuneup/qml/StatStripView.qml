import QtQuick
import Ormelin

// RAM, CPU and Disk side by side in cells of equal width, each with its figure, detail and
// sparkline. `cells` holds the three cells the view model builds.
Row {
    id: strip
    objectName: "tuneUpStatStrip"
    property var cells: []
    readonly property real cellWidth: cells.length > 0 ? (width - spacing * (cells.length - 1)) / cells.length : 0

    spacing: 12

    Repeater {
        model: strip.cells
        delegate: StatCell {
            required property var modelData
            cell: modelData
            width: strip.cellWidth
        }
    }
}

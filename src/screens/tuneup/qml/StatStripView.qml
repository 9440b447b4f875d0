import QtQuick
import QtQuick.Layouts
import Ormelin

// RAM, CPU and Disk side by side, each with its figure, detail and sparkline. `cells` holds
// the three cells the view model builds.
RowLayout {
    id: strip
    objectName: "tuneUpStatStrip"
    property var cells: []

    spacing: 12

    // By count: a reading changes the cells' figures and sparklines, not the cells, so each
    // cell stays and only what changed of it is said again.
    Repeater {
        model: strip.cells.length
        delegate: StatCell {
            required property int index
            cell: strip.cells[index]
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
    }
}

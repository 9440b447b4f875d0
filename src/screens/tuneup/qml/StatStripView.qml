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

    Repeater {
        model: strip.cells
        delegate: StatCell {
            required property var modelData
            cell: modelData
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
    }
}

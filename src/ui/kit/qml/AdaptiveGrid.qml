import QtQuick
import Ormelin

// An adaptive grid: as many columns of `minimum` to `maximum` wide as fit the width, with
// `spacing` between columns and rows. The columns as a whole sit at the leading edge, or
// with `centred` in the middle of the width; cells fill them in order, so a short last row
// keeps its places. Cells take `columnWidth` as their width; a row is as tall as its
// tallest cell and its cells hang from its top, so a cell that grows never moves the
// others of its row. The column rule is Kit.gridColumns / Kit.gridColumnWidth.
Item {
    id: area
    property real minimum: 180
    property real maximum: 260
    property real spacing: 12
    property bool centred: false
    default property alias cells: grid.data

    readonly property int columns: Kit.gridColumns(width, minimum, maximum, spacing)
    readonly property real columnWidth: Kit.gridColumnWidth(width, minimum, maximum, spacing)
    readonly property real columnsWidth: columns * columnWidth + (columns - 1) * spacing

    implicitHeight: grid.implicitHeight

    Grid {
        id: grid
        x: area.centred ? Math.max(0, (area.width - area.columnsWidth) / 2) : 0
        columns: area.columns
        columnSpacing: area.spacing
        rowSpacing: area.spacing
        verticalItemAlignment: Grid.AlignTop
    }
}

import QtQuick
import QtQuick.Layouts
import Ormelin

// The frame the Tune Up section screens share: a header (a column, 6 apart) padded 20 left
// and right and 16 top and bottom, a divider, then the content filling the rest over the
// module's background.
ColumnLayout {
    default property alias content: body.data
    property alias header: headerColumn.data

    spacing: 0

    ColumnLayout {
        id: headerColumn
        spacing: 6
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 16
        Layout.bottomMargin: 16
    }
    Separator {}
    Item {
        id: body
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}

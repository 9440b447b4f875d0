import QtQuick
import QtQuick.Layouts
import Ormelin

// Before the first scan: every category a scan covers, as chips that wrap onto more rows.
ColumnLayout {
    id: preview
    objectName: "scanPreview"
    property string title
    property var chips: []     // CategoryCard rows: title, symbol, tint
    spacing: 10

    UiText { text: preview.title; weight: Font.DemiBold; tone: "secondary"; Accessible.role: Accessible.Heading }

    FlowLayout {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: preview.chips
            delegate: PreviewChip {
                required property var modelData
                objectName: "previewChip:" + modelData.title
                title: modelData.title
                systemImage: modelData.symbol
                tint: modelData.tint
            }
        }
    }
}

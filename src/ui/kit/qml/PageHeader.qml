import QtQuick
import QtQuick.Layouts
import Ormelin

// The head of a page: an optional eyebrow line, the title, an optional subtitle, and at the
// trailing edge, top-aligned, whatever the page puts inside (its "Ask AI" button).
RowLayout {
    id: header
    property string eyebrow
    property string title
    property string subtitle
    default property alias trailing: trailingRow.data

    spacing: 8

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 6
        UiText {
            visible: text.length > 0
            text: header.eyebrow
            textStyle: TextStyle.Eyebrow
            tone: "secondary"
        }
        UiText {
            Layout.fillWidth: true
            text: header.title
            textStyle: TextStyle.LargeTitle
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
        UiText {
            visible: text.length > 0
            Layout.fillWidth: true
            text: header.subtitle
            textStyle: TextStyle.Subtitle
            tone: "secondary"
            wrapMode: Text.Wrap
        }
    }
    RowLayout {
        id: trailingRow
        Layout.alignment: Qt.AlignTop
        spacing: 8
    }
}

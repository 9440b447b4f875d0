import QtQuick
import QtQuick.Controls
import Ormelin

// A field to write a question in: plain text in the body style that grows from one line to
// `maximumLines`, then scrolls, on a rounded fill. `text` and `placeholderText` are the
// text area's; its object name is `fieldName`, and its accessible name the placeholder.
// With `submitsOnReturn`, Return (without Shift) emits `submitted` instead of a new line;
// Tab leaves the field.
Rectangle {
    id: field
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property string fieldName
    property int maximumLines: 5
    property real horizontalPadding: 12
    property real verticalPadding: 12
    property bool submitsOnReturn: false
    signal submitted()

    function focusField() { area.forceActiveFocus() }

    implicitHeight: Math.min(area.implicitHeight, metrics.lineSpacing * maximumLines + 2 * verticalPadding)

    ScrollView {
        anchors.fill: parent
        TextArea {
            id: area
            objectName: field.fieldName
            readonly property var style: Kit.textStyle(TextStyle.Body)
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            font.family: Kit.uiFont
            font.pixelSize: style.pixelSize
            color: Kit.color("primary")
            leftPadding: field.horizontalPadding
            rightPadding: field.horizontalPadding
            topPadding: field.verticalPadding
            bottomPadding: field.verticalPadding
            background: null
            Accessible.name: placeholderText
            Keys.onPressed: (event) => {
                if (field.submitsOnReturn && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                        && !(event.modifiers & Qt.ShiftModifier)) {
                    field.submitted()
                    event.accepted = true
                }
            }
            // Tab and Shift+Tab move on to the next control rather than write a tab. A Tab
            // with Shift held goes back, as the window's own focus chain reads it.
            Keys.onTabPressed: (event) => {
                const back = (event.modifiers & Qt.ShiftModifier) !== 0
                area.nextItemInFocusChain(!back).forceActiveFocus(back ? Qt.BacktabFocusReason : Qt.TabFocusReason)
                event.accepted = true
            }
            Keys.onBacktabPressed: (event) => {
                area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                event.accepted = true
            }
            FontMetrics { id: metrics; font: area.font }
        }
    }
    FocusRing { control: area; controlRadius: field.radius }
}

import QtQuick
import Ormelin

// The memory pressure: a dot and the text in the pressure's colour on a faint capsule.
Rectangle {
    id: badge
    objectName: "tuneUpPressureBadge"
    property string text
    property color tint

    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Rectangle {
            width: 7
            height: 7
            radius: 3.5
            color: badge.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        UiText {
            text: badge.text
            textStyle: TextStyle.Caption
            weight: Font.DemiBold
            color: badge.tint
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Ormelin

// A hairline between rows or panes, in the separator colour: horizontal (1 high, as wide as
// its layout allows) or, with `vertical`, 1 wide and as high. Inset a row separator with
// Layout.leftMargin.
Rectangle {
    property bool vertical: false

    Layout.fillWidth: !vertical
    Layout.fillHeight: vertical
    implicitWidth: vertical ? 1 : 0
    implicitHeight: vertical ? 0 : 1
    color: Kit.color("separator")
    Accessible.ignored: true
}

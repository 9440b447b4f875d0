import QtQuick
import QtQuick.Layouts
import Ormelin

// The Stash detail's header: the category's tile, title and description, the actions of
// the state and the stat strip. Its height is the same for every category and state (the
// description keeps room for two lines), so the category bar below never moves. The words
// ask for their least width and take what is left, so the stat strip keeps its full width
// while there is room and gives up width first when there is not. (No width here is worked
// out from the header's own width: a layout that changes a child's wish while it is being
// laid out keeps the old result.)
RowLayout {
    id: header
    required property StashViewModel vm

    spacing: 22
    Layout.leftMargin: 24
    Layout.rightMargin: 24
    Layout.topMargin: 20
    Layout.bottomMargin: 20

    SymbolTile {
        Layout.alignment: Qt.AlignTop
        side: 86
        symbolSize: 42
        symbol: header.vm.tab.symbol
        tint: Kit.color(header.vm.tab.tint)
    }

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        Layout.minimumWidth: 200
        Layout.preferredWidth: 200
        spacing: 6
        UiText {
            objectName: "stashTitle"
            Layout.fillWidth: true
            // The title whole, whatever the width: the stat strip gives way.
            Layout.minimumWidth: implicitWidth
            text: header.vm.tab.title
            textStyle: TextStyle.Figure
            elide: Text.ElideRight
            headingLevel: 1
            Accessible.role: Accessible.Heading
        }
        UiText {
            id: blurb
            objectName: "stashBlurb"
            Layout.fillWidth: true
            Layout.maximumWidth: 480
            Layout.preferredHeight: 2 * fontInfo.pixelSize * 1.25
            text: header.vm.tab.blurb
            tone: "secondary"
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            verticalAlignment: Text.AlignTop
            lineHeightMode: Text.FixedHeight
            lineHeight: fontInfo.pixelSize * 1.25
        }
        StashHeaderActions {
            Layout.topMargin: 4
            Layout.fillWidth: true
            Layout.preferredHeight: 28
            vm: header.vm
        }
    }

    StatStrip {
        objectName: "stashStat"
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 6
        Layout.fillWidth: true
        Layout.minimumWidth: 300
        Layout.preferredWidth: 460
        Layout.maximumWidth: 460
        items: header.vm.stats
    }
}

import QtQuick
import QtQuick.Layouts
import Ormelin

// The Stash detail's header: the category's tile, title and description, the actions of
// the state and the stat strip. Its height is the same for every category and state (the
// description keeps room for two lines), so the category bar below never moves; the stat
// strip gives up width before anything leaves the window.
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
        spacing: 6
        UiText {
            objectName: "stashTitle"
            Layout.fillWidth: true
            text: header.vm.tab.title
            textStyle: TextStyle.Figure
            elide: Text.ElideRight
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
        Layout.preferredWidth: Math.max(300, Math.min(460, header.width - 86 - 2 * header.spacing - 260))
        items: header.vm.stats
    }
}

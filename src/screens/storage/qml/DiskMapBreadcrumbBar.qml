import QtQuick
import QtQuick.Layouts
import Ormelin

// Back, one crumb per folder drilled into, and "New scan". The crumbs are made anew with
// every folder shown: a crumb pressed by keyboard hands the keyboard to the contents list
// first, where it lands on the row of the folder just left.
Rectangle {
    id: bar
    required property DiskMapViewModel vm
    implicitHeight: row.implicitHeight + 28
    color: Qt.rgba(0, 0, 0, 0.25)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 6

        UiButton {
            objectName: "diskMapBack"
            back: true
            kind: UiButton.Icon
            overColor: true
            symbol: "chevron.left"
            text: bar.vm.texts.back
            enabled: bar.vm.canGoBack
            // At the top folder there is no way back: the keyboard goes to the list.
            focusAfter: function() { return Kit.findShown(bar.parent, "diskMapContents") }
            onClicked: bar.vm.back()
        }

        Repeater {
            model: bar.vm.crumbs
            delegate: RowLayout {
                id: crumb
                required property var modelData
                spacing: 6
                SymbolIcon {
                    visible: crumb.modelData.index > 0
                    symbol: "chevron.right"
                    size: 10
                    color: Qt.rgba(1, 1, 1, 0.35)
                }
                UiButton {
                    objectName: "diskMapCrumb:" + crumb.modelData.index
                    kind: UiButton.Plain
                    overColor: true
                    text: crumb.modelData.name
                    contentColor: crumb.modelData.isLast ? "white" : Qt.rgba(1, 1, 1, 0.6)
                    onClicked: {
                        if (activeFocus)
                            Kit.placeFocus(Kit.findShown(bar.parent, "diskMapContents"))
                        bar.vm.jump(crumb.modelData.index)
                    }
                }
            }
        }

        Item { Layout.fillWidth: true }

        UiButton {
            objectName: "diskMapNewScan"
            kind: UiButton.Plain
            overColor: true
            size: UiButton.Small
            symbol: "arrow.clockwise"
            text: bar.vm.texts.newScan
            contentColor: Qt.rgba(1, 1, 1, 0.6)
            onClicked: bar.vm.newScan()
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One Stash category while the finders run and after: its header with the stat strip, the
// category bar with the search, the list (grouped for duplicates and similar images) and
// the selection footer.
ColumnLayout {
    id: detail
    objectName: "stashDetail"
    property var viewModel
    spacing: 0

    // Header
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.topMargin: 20
        Layout.bottomMargin: 20
        spacing: 22

        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 86
            Layout.preferredHeight: 86
            radius: 18
            color: Kit.color(detail.viewModel.tabTint, 0.16)
            SymbolIcon {
                anchors.centerIn: parent
                symbol: detail.viewModel.tabSymbol
                size: 42
                color: Kit.color(detail.viewModel.tabTint)
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 6
            UiText { objectName: "stashTitle"; text: detail.viewModel.tabTitle; size: 28; weight: Font.Bold }
            UiText {
                Layout.fillWidth: true
                Layout.maximumWidth: 480
                text: detail.viewModel.tabBlurb
                size: 13
                tone: "secondary"
                wrapMode: Text.Wrap
            }
            StashHeaderActions {
                Layout.topMargin: 4
                viewModel: detail.viewModel
            }
        }
        Item { Layout.minimumWidth: 12; Layout.fillWidth: true }
        // Stat strip: four cells sharing 460 points, a divider between neighbours.
        Row {
            id: strip
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            readonly property real cellWidth: (460 - 3) / 4
            Repeater {
                model: detail.viewModel.stats
                delegate: Row {
                    required property var modelData
                    required property int index
                    Rectangle {
                        visible: index > 0
                        width: 1
                        height: 28
                        anchors.verticalCenter: parent.verticalCenter
                        color: Kit.color("secondary", 0.25)
                    }
                    StashStatCell {
                        width: strip.cellWidth
                        label: modelData.label
                        value: modelData.value
                    }
                }
            }
        }
    }

    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.color("separator") }

    // Category bar
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        spacing: 6

        Repeater {
            model: detail.viewModel.chips
            delegate: AbstractButton {
                id: chip
                required property var modelData
                objectName: "stashChip:" + modelData.title
                implicitWidth: chipRow.implicitWidth + 24
                implicitHeight: chipRow.implicitHeight + 12
                readonly property color ink: modelData.isCurrent ? Kit.color("accent") : Kit.color("primary")
                background: Rectangle {
                    radius: height / 2
                    color: chip.modelData.isCurrent ? Kit.color("accent", 0.16) : "transparent"
                }
                contentItem: Item {
                    RowLayout {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        SymbolIcon { symbol: chip.modelData.symbol; size: 11; color: chip.ink }
                        UiText {
                            text: chip.modelData.title
                            size: 12
                            weight: chip.modelData.isCurrent ? Font.DemiBold : Font.Normal
                            color: chip.ink
                        }
                        Rectangle {
                            visible: chip.modelData.badge.length > 0
                            implicitWidth: badgeLabel.implicitWidth + 10
                            implicitHeight: badgeLabel.implicitHeight + 2
                            radius: height / 2
                            color: Kit.color("secondary", 0.18)
                            UiText {
                                id: badgeLabel
                                anchors.centerIn: parent
                                text: chip.modelData.badge
                                size: 10
                                weight: Font.DemiBold
                                color: chip.ink
                            }
                        }
                    }
                }
                onClicked: detail.viewModel.selectCategory(modelData.title)
            }
        }

        Item { Layout.fillWidth: true }

        Rectangle {
            visible: detail.viewModel.phase === "ready"
            Layout.rightMargin: 24
            implicitWidth: searchRow.implicitWidth + 20
            implicitHeight: searchRow.implicitHeight + 10
            radius: height / 2
            color: Kit.color("controlBackground")
            RowLayout {
                id: searchRow
                anchors.centerIn: parent
                spacing: 6
                SymbolIcon { symbol: "magnifyingglass"; size: 11; color: Kit.color("secondary") }
                TextField {
                    objectName: "stashSearch"
                    Layout.preferredWidth: 180
                    placeholderText: "Search\u2026"
                    font.family: Kit.uiFont
                    font.pixelSize: 12
                    color: Kit.color("primary")
                    background: null
                    padding: 0
                    text: detail.viewModel.search
                    onTextChanged: if (text !== detail.viewModel.search) detail.viewModel.search = text
                }
            }
        }
    }

    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.color("separator") }

    // Content
    Loader {
        Layout.fillWidth: true
        Layout.fillHeight: true
        sourceComponent: {
            switch (detail.viewModel.content) {
            case "progress": return progressView
            case "error": return errorView
            case "idle": return idleView
            case "list": return listView
            default: return emptyView
            }
        }
    }

    // Footer
    ColumnLayout {
        visible: detail.viewModel.phase === "ready"
        Layout.fillWidth: true
        spacing: 0
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.color("separator") }
        StorageOutcomeBanner {
            objectName: "stashFailures"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: visible ? 10 : 0
            title: detail.viewModel.outcome.failureTitle
            lines: detail.viewModel.outcome.failureLines
        }
        StashSelectionFooter {
            Layout.fillWidth: true
            viewModel: detail.viewModel
        }
    }

    Component {
        id: progressView
        ColumnLayout {
            objectName: "stashProgressView"
            spacing: 14
            Item { Layout.fillHeight: true }
            BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: true }
            UiText { Layout.alignment: Qt.AlignHCenter; text: detail.viewModel.stageText; size: 13; tone: "secondary" }
            Item { Layout.fillHeight: true }
        }
    }
    Component {
        id: errorView
        ColumnLayout {
            objectName: "stashErrorView"
            Item { Layout.fillHeight: true }
            UiText { Layout.alignment: Qt.AlignHCenter; text: detail.viewModel.errorMessage; size: 13; tone: "red" }
            Item { Layout.fillHeight: true }
        }
    }
    Component {
        id: idleView
        ColumnLayout {
            objectName: "stashIdleView"
            spacing: 16
            Item { Layout.fillHeight: true }
            UiText { Layout.alignment: Qt.AlignHCenter; text: "Ready when you are."; size: 18; weight: Font.DemiBold }
            UiText { Layout.alignment: Qt.AlignHCenter; text: detail.viewModel.idleText; size: 13; tone: "secondary" }
            Item { Layout.fillHeight: true }
        }
    }
    Component {
        id: emptyView
        ColumnLayout {
            objectName: "stashEmptyView"
            spacing: 10
            Item { Layout.fillHeight: true }
            SymbolIcon { Layout.alignment: Qt.AlignHCenter; symbol: "checkmark.seal.fill"; size: 44; color: Kit.color("green") }
            UiText { Layout.alignment: Qt.AlignHCenter; text: detail.viewModel.emptyTitle; size: 18; weight: Font.DemiBold }
            UiText {
                Layout.alignment: Qt.AlignHCenter
                visible: detail.viewModel.emptyLine.length > 0
                text: detail.viewModel.emptyLine
                size: 12
                tone: "secondary"
            }
            Item { Layout.fillHeight: true }
        }
    }
    Component {
        id: listView
        StashItemList { viewModel: detail.viewModel }
    }
}

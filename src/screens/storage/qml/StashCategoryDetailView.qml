import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One Stash category while the finders run and after: its header with the stat strip, the
// category bar with the search, the list (grouped for duplicates and similar images) and
// the selection footer. Ctrl+F goes to the search field.
ColumnLayout {
    id: detail
    objectName: "stashDetail"
    required property StashViewModel vm
    spacing: 0

    Shortcut {
        // Qt 6.4's qmllint does not find QtQuick's StandardKey enum, which the engine knows.
        sequences: [StandardKey.Find] // qmllint disable unqualified
        enabled: detail.vm.ready && detail.enabled
        onActivated: categoryBar.focusSearch()
    }

    StashDetailHeader {
        Layout.fillWidth: true
        vm: detail.vm
    }

    Separator {}

    StashCategoryBar {
        id: categoryBar
        Layout.fillWidth: true
        vm: detail.vm
    }

    Separator {}

    // Content
    Loader {
        Layout.fillWidth: true
        Layout.fillHeight: true
        sourceComponent: detail.vm.showsList ? listView
                         : detail.vm.showsProgress ? progressView
                         : detail.vm.showsError ? errorView
                         : detail.vm.showsIdle ? idleView : emptyView
    }

    // Footer
    ColumnLayout {
        visible: detail.vm.ready
        Layout.fillWidth: true
        spacing: 0
        Separator {}
        Banner {
            objectName: "stashFailures"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: visible ? 10 : 0
            tone: Banner.Warning
            title: detail.vm.outcome.failureTitle
            lines: detail.vm.outcome.failureLines
            // Each line whole, a few of them, so that the list keeps rows to show.
            maximumLines: 2
        }
        RevealFailureBanner {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: visible ? 10 : 0
            reveal: detail.vm.fileManager
        }
        StashSelectionFooter {
            Layout.fillWidth: true
            vm: detail.vm
        }
    }

    Component {
        id: progressView
        Item {
            ColumnLayout {
                objectName: "stashProgressView"
                anchors.centerIn: parent
                spacing: 14
                Spinner { Layout.alignment: Qt.AlignHCenter; size: 28 }
                UiText { Layout.alignment: Qt.AlignHCenter; text: detail.vm.stageText; tone: "secondary" }
            }
        }
    }
    Component {
        id: errorView
        Item {
            EmptyState {
                objectName: "stashErrorView"
                anchors.centerIn: parent
                width: Math.min(parent.width - 80, 460)
                symbol: "exclamationmark.triangle"
                symbolColor: Kit.color("red")
                title: detail.vm.errorMessage
            }
        }
    }
    Component {
        id: idleView
        Item {
            EmptyState {
                objectName: "stashIdleView"
                anchors.centerIn: parent
                width: Math.min(parent.width - 80, 460)
                title: detail.vm.texts.idleTitle
                titleStyle: TextStyle.Title3
                hint: detail.vm.idleText
            }
        }
    }
    Component {
        id: emptyView
        Item {
            EmptyState {
                objectName: "stashEmptyView"
                anchors.centerIn: parent
                width: Math.min(parent.width - 80, 460)
                symbol: "checkmark.seal.fill"
                symbolColor: Kit.color("green")
                symbolSize: 44
                title: detail.vm.emptyTitle
                hint: detail.vm.emptyLine
            }
        }
    }
    Component {
        id: listView
        StashItemList { vm: detail.vm }
    }
}

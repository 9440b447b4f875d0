import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One Stash category on the home page (a StashCategoryInfo): its tile, title, blurb and a
// "Scan" capsule; the whole row is one button.
AbstractButton {
    id: row
    required property var category
    property string scanText

    objectName: "stashCategoryRow:" + category.title
    text: category.title
    implicitHeight: implicitContentHeight + 24
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    opacity: down ? 0.8 : 1
    Accessible.role: Accessible.Button
    Accessible.name: category.title
    Accessible.description: category.blurb
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()

    background: Rectangle {
        radius: 12
        color: row.hovered ? Kit.color("primary", 0.03) : "transparent"
        FocusRing { control: row; controlRadius: 12; anchors.margins: 2 }
    }

    contentItem: RowLayout {
        spacing: 14

        SymbolTile {
            side: 44
            symbolSize: 20
            symbol: row.category.symbol
            tint: Kit.color(row.category.tint)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            UiText { text: row.category.title; textStyle: TextStyle.Subtitle; weight: Font.DemiBold }
            UiText {
                Layout.fillWidth: true
                text: row.category.blurb
                textStyle: TextStyle.Footnote
                tone: "secondary"
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        PreviewChip { title: row.scanText; tint: Kit.color("secondary") }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One row of the review tree: indentation by depth, the tri-state checkbox, the application
// icon or the kind symbol, name and bundle identifier, size, "Ask AI" and, for a node with
// children, the chevron. A tap on the row expands or collapses it; the checkbox reports its
// tap; the row decides nothing itself. The tree's keys act on its `current` row, which holds
// the keyboard focus while the tree has it (a screen reader announces it, checked, partly or
// not) and is drawn with the focus ring; only the current row's "Ask AI" is reached with Tab
// (its checkbox answers Space on the tree). To a screen reader the rows are a list's items,
// each named with its state, a row with children said expanded or collapsed.
Item {
    id: row
    required property int index
    required property string nodeId
    required property int depth
    required property string displayName
    required property string secondLine
    required property string sizeText
    required property int checkState
    required property bool excluded
    required property string kindSymbol
    required property string bundleID
    required property bool hasChildren
    required property bool expanded
    required property string chevronSymbol
    required property string askTitle
    required property string askBrief
    required property string askPrompt
    property AppIconCache icons: null
    property bool current: false
    signal rowTapped(int row)
    signal checkboxTapped(int row)

    objectName: "junkRow:" + displayName
    implicitHeight: line.implicitHeight + 12
    // The row is what the tree's keyboard focus is on, and what a screen reader reads: a list
    // item, read by its name. (Qt 6.4 makes a tree's item a table cell, which Orca reads by
    // the texts inside it, the "Ask AI" button's first, and not by its name.)
    Accessible.role: Accessible.ListItem
    // A screen reader reads its checked state (Orca: "checked", "not checked", "partially
    // checked") after the name.
    Accessible.name: displayName + ", " + sizeText
    Accessible.description: {
        const parts = []
        if (hasChildren)
            parts.push(expanded ? "expanded" : "collapsed")
        if (excluded)
            parts.push("Left out by a rule")
        return parts.join(", ")
    }
    Accessible.selectable: true
    Accessible.selected: current
    Accessible.checkable: true
    Accessible.checked: checkState === Qt.Checked
    Accessible.checkStateMixed: checkState === Qt.PartiallyChecked
    Accessible.onPressAction: row.rowTapped(row.index)
    Accessible.onToggleAction: row.checkboxTapped(row.index)

    // The whole row line takes taps; the checkbox and "Ask AI" take their own first. It is
    // the row itself to a screen reader.
    MouseArea {
        objectName: "junkRowLine:" + row.displayName
        anchors.fill: parent
        onClicked: row.rowTapped(row.index)
        Accessible.role: Accessible.ListItem
        Accessible.name: row.Accessible.name
        Accessible.ignored: true
    }

    FocusRing {
        objectName: "junkRowFocus:" + row.displayName
        control: row
        anchors.margins: 2
        controlRadius: 6
    }

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 8

        Repeater {
            model: row.depth
            delegate: Item { implicitWidth: 20; implicitHeight: 1 }
        }

        UiCheckBox {
            objectName: "junkCheckbox:" + row.displayName
            display: AbstractButton.IconOnly
            focusPolicy: Qt.NoFocus
            text: row.displayName
            checkState: row.checkState
            excluded: row.excluded
            onClicked: row.checkboxTapped(row.index)
        }

        Item {
            implicitWidth: 24
            implicitHeight: 24
            AppIconItem {
                id: appIcon
                objectName: "junkIcon:" + row.displayName
                anchors.fill: parent
                cache: row.icons
                bundleID: row.bundleID
                visible: hasIcon
                Accessible.ignored: true
            }
            SymbolIcon {
                objectName: "junkKindSymbol:" + row.displayName
                anchors.centerIn: parent
                visible: !appIcon.hasIcon
                symbol: row.kindSymbol
                size: 18
                color: Kit.color("secondary")
            }
        }

        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            UiText {
                text: row.displayName
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
            UiText {
                visible: row.secondLine.length > 0
                text: row.secondLine
                textStyle: TextStyle.Caption2
                tone: "secondary"
                maximumLineCount: 1
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }

        UiText {
            text: row.sizeText
            monospace: true
            tone: "secondary"
        }

        AskAIButton {
            objectName: "junkAsk:" + row.displayName
            style: AskAIButton.Compact
            focusPolicy: row.current ? Qt.TabFocus : Qt.NoFocus
            contextTitle: row.askTitle
            contextBrief: row.askBrief
            suggestedPrompt: row.askPrompt
        }

        Item {
            visible: row.hasChildren
            implicitWidth: 20
            implicitHeight: 20
            SymbolIcon {
                anchors.centerIn: parent
                symbol: row.chevronSymbol
                size: 10
                bold: true
                color: Kit.color("secondary")
            }
        }
    }
}

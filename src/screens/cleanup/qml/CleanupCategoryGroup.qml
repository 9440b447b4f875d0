import QtQuick
import QtQuick.Layouts
import Ormelin

// One group of found categories ("Safe to remove", "Review first"): its header and a card
// of category rows, each with its size bar and a pill that cleans the category or opens
// its review. Hidden while the group holds no category.
ColumnLayout {
    id: group
    required property CleanupOverviewModel vm
    property string title
    property var cards: []     // CategoryCard rows
    // Where the keyboard goes when a pill's clean takes its row away: the hero card, which
    // shows the clean and its outcome.
    property var focusAfter: null

    visible: cards.length > 0
    spacing: 16

    SectionHeader {
        objectName: "groupHeader:" + group.title
        title: group.title
        Layout.fillWidth: true
    }

    Card {
        Layout.fillWidth: true

        // Where the keyboard falls back to for a moment when a clean takes its row away: a
        // screen reader hears the group's name there, not every row of it, and only when
        // the keyboard stays there (fallback_focus.h).
        FocusScope {
            readonly property bool keyboardFallback: true
            anchors.fill: parent
            implicitWidth: rows.implicitWidth
            implicitHeight: rows.implicitHeight
            Accessible.role: Accessible.Section
            Accessible.name: group.title

            ColumnLayout {
                id: rows
                anchors.fill: parent
                spacing: 0

                Repeater {
                    model: group.cards
                    delegate: ColumnLayout {
                        id: entry
                        required property var modelData
                        required property int index
                        spacing: 0
                        Layout.fillWidth: true

                        AppStoreRow {
                            id: card
                            objectName: "categoryCard:" + entry.modelData.title
                            pillName: "categoryAction:" + entry.modelData.title
                            Layout.fillWidth: true
                            radius: 12
                            title: entry.modelData.title
                            subtitle: entry.modelData.subtitle
                            systemImage: entry.modelData.symbol
                            action: entry.modelData.actionText
                            tint: entry.modelData.tint
                            focusAfter: group.focusAfter
                            onTapped: {
                                // The press may take this row away at once (a clean that starts
                                // without a question): what follows uses none of its names.
                                const hadKeyboard = card.pillHasKeyboard
                                const vm = group.vm
                                const after = group.focusAfter
                                const kit = Kit
                                vm.pressCard(entry.modelData.category)
                                // The clean takes the cards away with the keyboard on one: it goes to
                                // the hero, which shows the clean (a question asked first holds the
                                // keyboard and hands it back).
                                if (hadKeyboard && !vm.prompt.pending)
                                    kit.handFocusOn(null, after)
                            }

                            ProportionBar {
                                Layout.fillWidth: true
                                Layout.maximumWidth: 220
                                fraction: entry.modelData.share
                                tint: entry.modelData.tint
                            }
                        }
                        Separator {
                            visible: entry.index < group.cards.length - 1
                            Layout.leftMargin: 80
                        }
                    }
                }
            }
        }
    }
}

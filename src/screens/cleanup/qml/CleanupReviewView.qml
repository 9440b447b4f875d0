import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The review of one found category: a sidebar of every found category, largest first, and
// the reviewed category's items as a tree with checkboxes, "All" and "None", and a footer
// that cleans the selection.
Item {
    id: review
    objectName: "cleanupReview"
    property var coordinator

    CleanupReviewModel { id: reviewModel; coordinator: review.coordinator }

    // Built again whenever the category, its size or its selection changes.
    AgentScreenModifier {
        value: reviewModel.agentKey
        builder: function() { return reviewModel.agentContext() }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // Sidebar
        Rectangle {
            objectName: "reviewSidebar"
            Layout.fillHeight: true
            Layout.preferredWidth: 240
            color: Kit.color("controlBackground")

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                UiText {
                    text: "Categories"
                    font.capitalization: Font.AllUppercase
                    font.letterSpacing: 0.5
                    size: 11
                    weight: Font.DemiBold
                    tone: "secondary"
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 16
                    Layout.bottomMargin: 8
                }

                ScrollView {
                    id: sidebarScroll
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentWidth: availableWidth
                    ScrollBar.vertical.policy: ScrollBar.AsNeeded

                    ColumnLayout {
                        x: 12
                        width: sidebarScroll.availableWidth - 24
                        spacing: 8
                        Repeater {
                            model: reviewModel.sidebarRows
                            delegate: AbstractButton {
                                id: categoryRow
                                required property var modelData
                                objectName: "sidebarCategory:" + modelData.title
                                Layout.fillWidth: true
                                implicitHeight: rowLabel.implicitHeight + 24
                                onClicked: reviewModel.selectCategory(modelData.title)
                                background: Rectangle {
                                    radius: 10
                                    color: categoryRow.modelData.highlighted ? Kit.color("accent", 0.12)
                                         : (categoryRow.hovered ? Kit.color("primary", 0.04) : "transparent")
                                }
                                contentItem: Item {
                                    ColumnLayout {
                                        id: rowLabel
                                        anchors.fill: parent
                                        anchors.margins: 12
                                        spacing: 4
                                        UiText { text: categoryRow.modelData.title; size: 14; weight: Font.DemiBold }
                                        UiText { text: categoryRow.modelData.sizeText; size: 13; weight: Font.Medium; tone: "accent" }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: Kit.color("separator") }

        // Detail
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 400

            UiText {
                objectName: "reviewPlaceholder"
                visible: reviewModel.detail === "placeholder"
                anchors.centerIn: parent
                text: reviewModel.placeholderText
                tone: "secondary"
            }

            ColumnLayout {
                objectName: "reviewError"
                visible: reviewModel.detail === "error"
                anchors.centerIn: parent
                width: Math.min(parent.width - 80, 460)
                spacing: 10
                SymbolIcon {
                    symbol: "exclamationmark.triangle"
                    size: 36
                    color: Kit.color("red")
                    Layout.alignment: Qt.AlignHCenter
                }
                UiText {
                    text: reviewModel.errorTitle
                    size: 17
                    weight: Font.DemiBold
                    Layout.alignment: Qt.AlignHCenter
                }
                UiText {
                    objectName: "reviewErrorMessage"
                    text: reviewModel.errorMessage
                    size: 13
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                UiText {
                    text: reviewModel.errorHint
                    size: 12
                    tone: "secondary"
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
            }

            CleanupReviewDetail {
                visible: reviewModel.detail === "content"
                anchors.fill: parent
                vm: reviewModel
            }
        }
    }

    ConfirmDialog {
        prompt: reviewModel.prompt
        objectName: "cleanConfirmDialog"
        namePrefix: "clean"
        contentName: "cleanConfirmContent"
        lineNamePrefix: "confirmLine:"
    }
}

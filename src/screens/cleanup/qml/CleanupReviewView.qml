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
    required property CleanupReviewModel vm

    // Built again whenever the category, its size or its selection changes.
    AgentScreenModifier {
        value: review.vm.agentKey
        builder: function() { return review.vm.agentContext() }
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
                    text: review.vm.texts.sidebarTitle
                    textStyle: TextStyle.Eyebrow
                    tone: "secondary"
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 16
                    Layout.bottomMargin: 8
                    headingLevel: 2
                    Accessible.role: Accessible.Heading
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
                            // By count: the same delegates show the new choice, so the keyboard stays on the one it is on.
                            model: review.vm.sidebarRows.length
                            delegate: CleanupSidebarRow {
                                required property int index
                                // Blank for the moment a row past a shorter list lasts.
                                readonly property var modelData: review.vm.sidebarRows[index]
                                                                 ?? ({title: "", sizeText: "", highlighted: false, category: 0})
                                objectName: "sidebarCategory:" + modelData.title
                                Layout.fillWidth: true
                                title: modelData.title
                                sizeText: modelData.sizeText
                                highlighted: modelData.highlighted
                                onClicked: review.vm.selectCategory(modelData.category)
                            }
                        }
                    }
                }
            }
        }

        Separator { vertical: true }

        // Detail
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 400

            EmptyState {
                objectName: "reviewPlaceholder"
                visible: review.vm.showsPlaceholder
                anchors.centerIn: parent
                width: Math.min(parent.width - 80, 460)
                title: review.vm.texts.placeholder
            }

            EmptyState {
                objectName: "reviewError"
                visible: review.vm.showsError
                anchors.centerIn: parent
                width: Math.min(parent.width - 80, 460)
                symbol: "exclamationmark.triangle"
                symbolColor: Kit.color("red")
                title: review.vm.texts.errorTitle
                message: review.vm.errorMessage
                hint: review.vm.texts.errorHint
            }

            CleanupReviewDetail {
                visible: review.vm.showsContent
                anchors.fill: parent
                vm: review.vm
                // After a clean: what is left of the category, else the categories left.
                focusAfterClean: function() {
                    const left = Kit.findShown(review, "junkTree")
                    if (left || review.vm.sidebarRows.length === 0)
                        return left
                    return Kit.findShown(review, "sidebarCategory:" + review.vm.sidebarRows[0].title)
                }
            }
        }
    }

    ConfirmDialog {
        prompt: review.vm.prompt
        objectName: "cleanConfirmDialog"
        namePrefix: "clean"
        contentName: "cleanConfirmContent"
        lineNamePrefix: "confirmLine:"
    }
}

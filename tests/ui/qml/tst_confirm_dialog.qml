import QtQuick
import QtTest
import Ormelin
import OrmelinTest

Item {
    id: root
    width: 800
    height: 600

    // A view model's question: a real ConfirmationPrompt, asked while `pending` holds, that
    // counts its answers (OrmelinTest, qml_test_main.cpp).
    Component { id: promptComponent; TestPrompt {} }
    Component { id: dialogComponent; ConfirmDialog { namePrefix: "test" } }

    TestCase {
        name: "ConfirmDialog"
        when: windowShown

        function ask(destructive) {
            var prompt = createTemporaryObject(promptComponent, root, { destructive: destructive === true })
            var dialog = createTemporaryObject(dialogComponent, root, { prompt: prompt.prompt })
            prompt.pending = true
            tryCompare(dialog, "opened", true)
            return { prompt: prompt, dialog: dialog }
        }

        function test_eachWayOfAnsweringAnswersOnce_data() {
            return [
                { tag: "proceed pressed twice", confirms: 1, cancels: 0 },
                { tag: "cancel pressed", confirms: 0, cancels: 1 },
                { tag: "escape", confirms: 0, cancels: 1 },
                { tag: "enter", confirms: 1, cancels: 0 },
                // A question that deletes for good: Enter takes Cancel, its default.
                { tag: "enter, destructive", destructive: true, confirms: 0, cancels: 1 },
                { tag: "enter on cancel, reached with tab", confirms: 0, cancels: 1 },
                { tag: "enter on the proceed button, reached with tab, destructive", destructive: true, confirms: 1, cancels: 0 },
                { tag: "question withdrawn", confirms: 0, cancels: 0 },
            ]
        }
        function test_eachWayOfAnsweringAnswersOnce(data) {
            var asked = ask(data.destructive)
            var dialog = asked.dialog, prompt = asked.prompt
            var proceed = findChild(dialog.contentItem, "testConfirmProceed")
            var cancel = findChild(dialog.contentItem, "testConfirmCancel")
            verify(proceed !== null && cancel !== null)
            if (data.tag === "proceed pressed twice")
                mouseDoubleClickSequence(proceed)
            else if (data.tag === "cancel pressed")
                mouseClick(cancel)
            else if (data.tag === "escape")
                keyClick(Qt.Key_Escape)
            else if (data.tag.startsWith("enter,") || data.tag === "enter")
                keyClick(Qt.Key_Return)
            else if (data.tag.startsWith("enter on the proceed button")) {
                proceed.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
            }
            else if (data.tag === "enter on cancel, reached with tab") {
                cancel.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
            }
            else
                prompt.pending = false
            tryCompare(dialog, "visible", false)
            wait(50)    // nothing more is to come: time for a second answer, were one sent
            compare(prompt.confirms, data.confirms)
            compare(prompt.cancels, data.cancels)

            // Asked again, it opens again and takes one more answer.
            prompt.pending = true
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(prompt.confirms, data.confirms)
            compare(prompt.cancels, data.cancels + 1)
        }

        function test_aSecondWayToGoAheadAnswersOnceAndIsNeverTheDefault() {
            var asked = ask()
            var alternative = findChild(asked.dialog.contentItem, "testConfirmAlternative")
            verify(alternative !== null)
            verify(!alternative.visible, "no second button unless the question offers one")
            asked.prompt.alternativeText = "Force Quit"
            asked.prompt.alternativeDestructive = true
            verify(alternative.visible)
            verify(alternative.destructive)
            mouseDoubleClickSequence(alternative)
            tryCompare(asked.dialog, "visible", false)
            wait(50)    // nothing more is to come: time for a second answer, were one sent
            compare(asked.prompt.alternatives, 1)
            compare(asked.prompt.confirms + asked.prompt.cancels, 0)

            // A second way that ends something (a force quit): the question opens on Cancel.
            asked.prompt.pending = true
            tryCompare(asked.dialog, "opened", true)
            keyClick(Qt.Key_Enter)
            tryCompare(asked.dialog, "visible", false)
            compare(asked.prompt.confirms, 0)
            compare(asked.prompt.cancels, 1)
            compare(asked.prompt.alternatives, 1)

            // One that ends nothing is no default either: Enter takes the first way.
            asked.prompt.alternativeDestructive = false
            asked.prompt.pending = true
            tryCompare(asked.dialog, "opened", true)
            keyClick(Qt.Key_Enter)
            tryCompare(asked.dialog, "visible", false)
            compare(asked.prompt.confirms, 1)
            compare(asked.prompt.alternatives, 1)
        }

        // Each opening puts the keyboard on the default, whichever button answered the last
        // question: Cancel for a question that ends something (Space and Enter on opening end
        // nothing), the button that goes ahead for any other.
        function test_eachOpeningPutsTheKeyboardOnTheDefault_data() {
            return [
                { tag: "deletes for good", destructive: true, opensOn: "Cancel" },
                { tag: "quit beside a force quit", alternativeDestructive: true, opensOn: "Cancel" },
                { tag: "moves to the Trash", opensOn: "Proceed" },
            ]
        }
        function test_eachOpeningPutsTheKeyboardOnTheDefault(data) {
            var prompt = createTemporaryObject(promptComponent, root, {
                destructive: data.destructive === true, alternativeText: "Force Quit",
                alternativeDestructive: data.alternativeDestructive === true
            })
            var dialog = createTemporaryObject(dialogComponent, root, { prompt: prompt.prompt })
            var asked = { prompt: prompt, dialog: dialog }
            prompt.pending = true
            tryCompare(dialog, "opened", true)
            var button = function(which) { return findChild(dialog.contentItem, "testConfirm" + which) }
            var expectOnDefault = function(after) {
                tryVerify(function() { return button(data.opensOn).activeFocus }, 1000,
                          data.opensOn + " has the keyboard " + after)
                compare(button(data.opensOn).kind, UiButton.Primary, "the default is drawn filled")
            }
            expectOnDefault("at the first opening")
            // The last question answered by another button, reached with Tab.
            for (var other of ["Alternative", "Cancel", "Proceed"]) {
                if (other === data.opensOn)
                    continue
                button(other).forceActiveFocus(Qt.TabFocusReason)
                tryVerify(function() { return button(other).activeFocus })
                keyClick(Qt.Key_Escape)
                tryCompare(asked.dialog, "visible", false)
                asked.prompt.pending = true
                tryCompare(asked.dialog, "opened", true)
                expectOnDefault("after a question closed on " + other)
            }
            if (data.opensOn !== "Cancel")
                return
            for (var key of [Qt.Key_Space, Qt.Key_Return]) {
                keyClick(key)
                tryCompare(asked.dialog, "visible", false)
                asked.prompt.pending = true
                tryCompare(asked.dialog, "opened", true)
                expectOnDefault("after a question closed by that key")
            }
            compare(asked.prompt.confirms + asked.prompt.alternatives, 0, "nothing went ahead")
        }

        function test_aDisabledProceedButtonDoesNothing() {
            var asked = ask()
            asked.prompt.confirmEnabled = false
            mouseClick(findChild(asked.dialog.contentItem, "testConfirmProceed"))
            keyClick(Qt.Key_Return)
            wait(50)    // nothing is to happen: time for the dialog to close, were it to
            verify(asked.dialog.opened)
            compare(asked.prompt.confirms, 0)
            compare(asked.prompt.cancels, 0)
        }

        function test_enterGoesAheadUnlessAButtonHasTheKeyboard() {
            var asked = ask()
            keyClick(Qt.Key_Return)
            tryCompare(asked.dialog, "visible", false)
            compare(asked.prompt.confirms, 1)

            asked.prompt.pending = true
            tryCompare(asked.dialog, "opened", true)
            asked.prompt.confirmEnabled = false
            keyClick(Qt.Key_Return)         // nothing to go ahead with yet
            wait(50)    // nothing is to happen: time for the dialog to close, were it to
            verify(asked.dialog.opened)
            compare(asked.prompt.confirms, 1)
            asked.prompt.confirmEnabled = true
            findChild(asked.dialog.contentItem, "testConfirmCancel").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)         // the button the keyboard is on
            tryCompare(asked.dialog, "visible", false)
            compare(asked.prompt.confirms, 1)
            compare(asked.prompt.cancels, 1)
        }

        // Two paths that differ only deep inside stay told apart: the labels wrap instead of
        // being cut, and each line gives its whole text on hover.
        function test_longLinesWrapWholeAndShowTheirFullTextOnHover() {
            var support = "~/.local/share/com.example.editor.with.a.long.identifier/settings/profiles"
            var caches = "~/.cache/com.example.editor.with.a.long.identifier/settings/profiles"
            var prompt = createTemporaryObject(promptComponent, root, {
                lines: [{ label: "Editor", value: "20 MB" },
                        { label: support, value: "3 MB", detail: true, fullText: "/home/ann" + support.substring(1) },
                        { label: caches, value: "1 MB", detail: true }]
            })
            var dialog = createTemporaryObject(dialogComponent, root, { prompt: prompt.prompt })
            prompt.pending = true
            tryCompare(dialog, "opened", true)

            var supportLabel = findChild(dialog.contentItem, "testConfirmLine:/home/ann" + support.substring(1) + ":label")
            var cachesLabel = findChild(dialog.contentItem, "testConfirmLine:" + caches + ":label")
            verify(supportLabel !== null && cachesLabel !== null)
            // The lines come with the question, and are laid out for the next frame.
            tryVerify(function() { return supportLabel.lineCount > 1 && cachesLabel.lineCount > 1 })
            for (var label of [supportLabel, cachesLabel]) {
                compare(label.text, label === supportLabel ? support : caches)
                verify(label.lineCount > 1, label.text)
                verify(!label.truncated, label.text)
                verify(label.contentWidth <= label.width + 0.5, label.text)
            }

            var tip = findChild(supportLabel, "testConfirmLine:/home/ann" + support.substring(1) + ":tip")
            verify(tip !== null)
            mouseMove(supportLabel, 10, 5)
            tryCompare(tip, "visible", true)
            compare(tip.text, "/home/ann" + support.substring(1))
            mouseMove(dialog.contentItem, 1, 1)
            tryCompare(tip, "visible", false)
            var plainTip = findChild(cachesLabel, "testConfirmLine:" + caches + ":tip")
            mouseMove(cachesLabel, 10, 5)
            tryCompare(plainTip, "visible", true)
            compare(plainTip.text, caches)
        }

        // The filled button is the one Enter presses: the default when it opens, then the
        // one Tab reached; a red button that is not the default is only bordered.
        function test_theFilledButtonIsTheOneEnterPresses_data() {
            return [
                { tag: "goes ahead", filled: "Proceed", confirms: 1, cancels: 0 },
                { tag: "deletes for good", destructive: true, filled: "Cancel", confirms: 0, cancels: 1 },
                { tag: "deletes for good, proceed reached with tab", destructive: true, tab: "Proceed",
                  filled: "Proceed", confirms: 1, cancels: 0 },
                { tag: "goes ahead, cancel reached with tab", tab: "Cancel", filled: "Cancel", confirms: 0, cancels: 1 },
                { tag: "second way reached with tab", alternative: true, tab: "Alternative", filled: "Alternative",
                  confirms: 0, cancels: 0, alternatives: 1 },
            ]
        }
        function test_theFilledButtonIsTheOneEnterPresses(data) {
            var asked = ask(data.destructive)
            if (data.alternative) {
                asked.prompt.alternativeText = "Force Quit"
                asked.prompt.alternativeDestructive = true
            }
            var buttons = {}
            for (var which of ["Cancel", "Alternative", "Proceed"])
                buttons[which] = findChild(asked.dialog.contentItem, "testConfirm" + which)
            if (data.tab) {
                buttons[data.tab].forceActiveFocus(Qt.TabFocusReason)
                tryVerify(function() { return buttons[data.tab].activeFocus })
            }
            for (which in buttons) {
                if (buttons[which].visible)
                    compare(buttons[which].kind === UiButton.Primary, which === data.filled, which)
            }
            // The red button keeps its red label when it is not the default.
            compare(buttons["Proceed"].destructive, data.destructive === true)
            keyClick(Qt.Key_Return)
            tryCompare(asked.dialog, "visible", false)
            tryVerify(function() {
                return asked.prompt.confirms + asked.prompt.cancels + asked.prompt.alternatives === 1
            })
            compare(asked.prompt.confirms, data.confirms)
            compare(asked.prompt.cancels, data.cancels)
            compare(asked.prompt.alternatives, data.alternatives || 0)
        }

        function test_aDisabledProceedButtonIsNotFilled() {
            var asked = ask()
            asked.prompt.confirmEnabled = false
            var proceed = findChild(asked.dialog.contentItem, "testConfirmProceed")
            var cancel = findChild(asked.dialog.contentItem, "testConfirmCancel")
            tryCompare(proceed, "enabled", false)
            compare(proceed.kind, UiButton.Secondary)
            compare(cancel.kind, UiButton.Secondary)
        }

        // A screen reader hears each line as one text that holds its label and its value.
        function test_eachLineIsOneTextToAScreenReader() {
            var asked = ask(true)
            for (var line of [["Trash", "2 MB"], ["Total", "2 MB"]]) {
                var row = findChild(asked.dialog.contentItem, "testConfirmLine:" + line[0])
                verify(row !== null, line[0])
                compare(row.Accessible.role, Accessible.StaticText)
                compare(row.Accessible.name, line[0] + ", " + line[1])
                var label = findChild(row, "testConfirmLine:" + line[0] + ":label")
                verify(label.Accessible.ignored, "the label is read with its line")
            }
        }

        function test_madeWhileAskingItOpensAtOnce() {
            var prompt = createTemporaryObject(promptComponent, root, { pending: true })
            var dialog = createTemporaryObject(dialogComponent, root, { prompt: prompt.prompt })
            tryCompare(dialog, "opened", true)
            verify(findChild(dialog.contentItem, "testConfirmLine:Total") !== null)
        }
    }
}

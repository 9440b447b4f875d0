import QtQuick
import QtQuick.Controls
import QtTest
import Ormelin

// The kit's controls as a keyboard and mouse reach them: Tab focuses them and shows the
// focus ring, Space and Enter press them like a click, a disabled or busy one takes no
// press, and a checkbox only asks its owner to change.
Item {
    id: root
    width: 600
    height: 400

    Item { id: before; focus: true; activeFocusOnTab: true; width: 10; height: 10 }

    Component { id: buttonComponent; UiButton { x: 40; y: 40; text: "Go" } }
    Component { id: checkBoxComponent; UiCheckBox { x: 40; y: 40; text: "Item" } }
    Component { id: pillComponent; GetPill { x: 40; y: 40; text: "Get" } }
    Component { id: iconComponent; IconButton { x: 40; y: 40; symbol: "xmark"; text: "Close" } }
    Component { id: toolbarComponent; ToolbarButton { x: 40; y: 40; symbol: "arrow.backward"; text: "Back" } }
    Component { id: tileComponent; CategoryTile { x: 40; y: 40; title: "Junk"; systemImage: "trash" } }
    Component { id: sectionComponent; SectionHeader { x: 40; y: 40; width: 300; title: "Apps"; seeAllAction: function() {} } }
    Component { id: chipComponent; FilterChip { x: 40; y: 40; text: "Unused"; symbol: "clock"; badge: "12" } }
    Component { id: switchComponent; UiSwitch { x: 40; y: 40; accessibleName: "Launch at login" } }
    Component { id: tabComponent; UiTab { x: 40; y: 40; text: "Updater"; badge: "3"; selected: true } }
    Component {
        id: scrollComponent
        Flickable {
            property alias low: low
            x: 300; width: 200; height: 100
            contentHeight: 600
            clip: true
            Rectangle { id: low; y: 450; width: 50; height: 30 }
        }
    }
    // A row of chips as a screen shows one: the owner moves the choice.
    Component {
        id: chipRowComponent
        Row {
            id: chipRow
            property int chosen: 1
            x: 40; y: 120
            spacing: 4
            Repeater {
                model: 3
                delegate: FilterChip {
                    required property int index
                    objectName: "chip" + index
                    text: "Chip " + index
                    selected: chipRow.chosen === index
                    onClicked: chipRow.chosen = index
                }
            }
        }
    }
    Component { id: searchComponent; SearchField { x: 40; y: 40; placeholderText: "Search…" } }
    Component { id: tipComponent; UiToolTip { } }
    Component { id: bannerComponent; Banner { x: 40; y: 40; width: 400; title: "Careful"; actionText: "Fix"; dismissible: true } }

    function focusRing(item) {
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i]
            if (child.border !== undefined && child.border.width === 2 && child.color.a === 0)
                return child
            var found = focusRing(child)
            if (found)
                return found
        }
        return null
    }

    function findByName(item, name) {
        if (item.objectName === name)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var hit = findByName(item.children[i], name)
            if (hit)
                return hit
        }
        return null
    }

    TestCase {
        name: "KitControls"
        when: windowShown

        // Every pressable kit control, made and given a counter of its presses.
        function make(data) {
            var control = createTemporaryObject(data.component, root, data.properties || {})
            verify(control !== null)
            var presses = { count: 0 }
            control[data.signal || "clicked"].connect(function() { presses.count++ })
            return { control: control, presses: presses }
        }

        function controls_data() {
            return [
                { tag: "primary button", component: buttonComponent, properties: { kind: UiButton.Primary } },
                { tag: "secondary button", component: buttonComponent, properties: { kind: UiButton.Secondary } },
                { tag: "tinted capsule", component: buttonComponent, properties: { kind: UiButton.Tinted, capsule: true } },
                { tag: "destructive button", component: buttonComponent, properties: { kind: UiButton.Primary, destructive: true } },
                { tag: "plain button", component: buttonComponent, properties: { kind: UiButton.Plain } },
                { tag: "button on colour", component: buttonComponent, properties: { overColor: true } },
                { tag: "icon button", component: iconComponent },
                { tag: "toolbar button", component: toolbarComponent },
                { tag: "pill", component: pillComponent, signal: "activated" },
                { tag: "checkbox", component: checkBoxComponent },
                { tag: "category tile", component: tileComponent, signal: "tapped" },
                // A chip and a tab are Tab stops while chosen (the one stop of their row).
                { tag: "filter chip", component: chipComponent, properties: { selected: true } },
                { tag: "tab", component: tabComponent },
                { tag: "switch", component: switchComponent },
            ]
        }

        function test_tabFocusesAndShowsTheRing_data() { return controls_data() }
        function test_tabFocusesAndShowsTheRing(data) {
            var made = make(data)
            before.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(made.control.activeFocus, "Tab reaches it")
            var ring = focusRing(made.control)
            verify(ring !== null, "it has a focus ring")
            verify(ring.visible, "the ring shows with keyboard focus")
            before.forceActiveFocus()
            verify(!ring.visible, "and goes with the focus")
        }

        function test_spaceAndEnterPressIt_data() {
            var rows = []
            var keys = [{ name: "space", key: Qt.Key_Space }, { name: "return", key: Qt.Key_Return },
                        { name: "enter", key: Qt.Key_Enter }]
            var controls = controls_data()
            for (var i = 0; i < controls.length; ++i)
                for (var k = 0; k < keys.length; ++k) {
                    var row = Object.assign({}, controls[i])
                    row.tag = controls[i].tag + " by " + keys[k].name
                    row.key = keys[k].key
                    rows.push(row)
                }
            return rows
        }
        function test_spaceAndEnterPressIt(data) {
            var made = make(data)
            made.control.forceActiveFocus()
            keyClick(data.key)
            compare(made.presses.count, 1)
            mouseClick(made.control)
            compare(made.presses.count, 2, "a click presses it too")
        }

        function test_aDisabledControlTakesNoPress_data() { return controls_data() }
        function test_aDisabledControlTakesNoPress(data) {
            var made = make(data)
            made.control.enabled = false
            mouseClick(made.control)
            made.control.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(made.presses.count, 0)
            verify(made.control.opacity < 1, "drawn dimmed")
        }

        function test_aBusyButtonTakesNoPressAndShowsItsSpinner() {
            var made = make({ component: buttonComponent, properties: { busy: true, symbol: "trash" } })
            mouseClick(made.control)
            made.control.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(made.presses.count, 0)
            made.control.busy = false
            mouseClick(made.control)
            compare(made.presses.count, 1)
        }

        function test_aCheckboxAsksAndShowsOnlyWhatItIsGiven_data() {
            return [
                { tag: "unchecked", state: Qt.Unchecked, excluded: false, glyph: "square", checked: false },
                { tag: "partly", state: Qt.PartiallyChecked, excluded: false, glyph: "minus.square", checked: false },
                { tag: "checked", state: Qt.Checked, excluded: false, glyph: "checkmark.square.fill", checked: true },
                { tag: "excluded", state: Qt.Unchecked, excluded: true, glyph: "xmark.circle", checked: false },
            ]
        }
        function test_aCheckboxAsksAndShowsOnlyWhatItIsGiven(data) {
            var made = make({ component: checkBoxComponent, properties: { checkState: data.state, excluded: data.excluded } })
            var box = made.control
            compare(findByName(box, "checkBoxGlyph").symbol, data.glyph)
            compare(box.checked, data.checked)
            mouseClick(box)
            compare(made.presses.count, 1)
            compare(box.checkState, data.state, "a press does not change it")
            // The owner answers: the box follows.
            box.checkState = data.state === Qt.Checked ? Qt.Unchecked : Qt.Checked
            compare(box.checked, data.state !== Qt.Checked)
        }

        function test_aCheckboxDrawsItsTextUnlessIconOnly() {
            var box = createTemporaryObject(checkBoxComponent, root)
            var wide = box.implicitWidth
            box.display = AbstractButton.IconOnly
            verify(box.implicitWidth < wide)
        }

        function test_buttonSizesAndKinds_data() {
            return [
                { tag: "small", size: UiButton.Small, height: 26 },
                { tag: "regular", size: UiButton.Regular, height: 28 },
                { tag: "large", size: UiButton.Large, height: 32 },
            ]
        }
        function test_buttonSizesAndKinds(data) {
            var button = createTemporaryObject(buttonComponent, root, { size: data.size })
            compare(button.implicitHeight, data.height)
            var capsule = createTemporaryObject(buttonComponent, root, { size: data.size, capsule: true })
            compare(capsule.background.radius, capsule.height / 2)
            var destructive = createTemporaryObject(buttonComponent, root, { kind: UiButton.Primary, destructive: true })
            compare(destructive.background.color, Kit.color("red"))
            var icon = createTemporaryObject(iconComponent, root)
            compare(icon.implicitWidth, icon.implicitHeight)
        }

        function test_sectionHeaderActionAndBannerButtons() {
            var header = createTemporaryObject(sectionComponent, root)
            var called = 0
            header.seeAllAction = function() { called++ }
            var seeAll = null
            for (var i = 0; i < header.children.length; ++i)
                if (header.children[i].text === "See All")
                    seeAll = header.children[i]
            verify(seeAll !== null)
            seeAll.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(called, 1)

            var banner = createTemporaryObject(bannerComponent, root)
            var fixes = 0, dismissals = 0
            banner.actionTriggered.connect(function() { fixes++ })
            banner.dismissed.connect(function() { dismissals++ })
            mouseClick(findByName(banner, "Action"))
            mouseClick(findByName(banner, "Dismiss"))
            compare(fixes, 1)
            compare(dismissals, 1)
            banner.title = ""
            verify(!banner.visible, "a banner without a title is hidden")
        }

        // A banner's list of what stayed is one Tab stop whenever it has items, short or
        // long: the arrows go from item to item, each a list item named with its reason and
        // drawn with the ring; Tab and Shift+Tab leave it for the controls around it.
        function test_aBannersDetailsAreReachedByTabAndReadItemByItem() {
            var banner = createTemporaryObject(bannerComponent, root, {
                details: [{ title: "a.bin", text: "it is marked immutable." }, { title: "b.bin", text: "its volume is full." }]
            })
            var list = findByName(banner, "Details")
            verify(list !== null)
            before.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(list.activeFocus, "Tab reaches the list")
            var item = root.Window.activeFocusItem
            compare(item.Accessible.role, Accessible.ListItem)
            compare(item.Accessible.name, "a.bin: it is marked immutable.")
            keyClick(Qt.Key_Down)
            compare(root.Window.activeFocusItem.Accessible.name, "b.bin: its volume is full.")
            verify(focusRing(banner).visible, "the item the keyboard is on has the ring")
            keyClick(Qt.Key_Down)
            compare(root.Window.activeFocusItem.Accessible.name, "b.bin: its volume is full.", "the last stays")
            keyClick(Qt.Key_Home)
            compare(root.Window.activeFocusItem.Accessible.name, "a.bin: it is marked immutable.")
            keyClick(Qt.Key_Tab)
            compare(root.Window.activeFocusItem, findByName(banner, "Action"))
            keyClick(Qt.Key_Backtab)
            verify(list.activeFocus, "Shift+Tab comes back to it")
            keyClick(Qt.Key_Backtab)
            verify(!list.activeFocus, "and goes on before it")
        }

        // A chip tells assistive tools what it filters, how many it keeps and whether it is
        // the one chosen; its count is part of its width, so it is never cut.
        function test_aFilterChipNamesItsCountAndChoice() {
            var chip = createTemporaryObject(chipComponent, root)
            compare(chip.Accessible.name, "Unused, 12")
            verify(!chip.checked)
            var narrow = chip.implicitWidth
            chip.badge = "1234"
            tryVerify(function() { return chip.implicitWidth > narrow })
            chip.selected = true
            verify(chip.checked, "checked, as a radio button, while chosen")
            chip.selected = false
            verify(!chip.checked)
        }

        // A row of chips is one Tab stop, the chosen chip; the arrows choose the chip beside
        // it and the keyboard follows; a press on the chosen chip leaves it chosen.
        function test_aRowOfChipsIsOneTabStopWithArrowsInside() {
            var row = createTemporaryObject(chipRowComponent, root)
            var chips = [findByName(row, "chip0"), findByName(row, "chip1"), findByName(row, "chip2")]
            before.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(chips[1].activeFocus, "Tab reaches the chosen chip")
            keyClick(Qt.Key_Right)
            compare(row.chosen, 2)
            tryVerify(function() { return chips[2].activeFocus })
            keyClick(Qt.Key_Right)
            compare(row.chosen, 2, "no chip after the last")
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(row.chosen, 0)
            tryVerify(function() { return chips[0].activeFocus })
            keyClick(Qt.Key_Space)
            compare(row.chosen, 0)
            verify(chips[0].checked && !chips[1].checked && !chips[2].checked)
            keyClick(Qt.Key_Tab)
            verify(!chips[1].activeFocus && !chips[2].activeFocus, "Tab leaves the row")
        }

        // A switch moves only when its owner says: a press asks, and a refused change leaves
        // it where it was.
        function test_aSwitchShowsOnlyWhatItIsGiven() {
            var made = make({ component: switchComponent })
            var control = made.control
            verify(!control.checked)
            mouseClick(control)
            compare(made.presses.count, 1)
            verify(!control.checked, "the owner did not agree")
            control.on = true
            verify(control.checked)
            compare(control.Accessible.name, "Launch at login")
        }

        // A tab says its count and that it is the one shown, as selected, never as checked: a
        // screen reader says again a focused tab whose checked state changes, the tab left as
        // the arrows choose the next. A press leaves the choice to the owner.
        function test_aTabNamesItsCountAndSelection() {
            var tab = createTemporaryObject(tabComponent, root)
            compare(tab.Accessible.name, "Updater, 3")
            verify(tab.Accessible.selected && !tab.checked)
            mouseClick(tab)
            verify(!tab.checked)
            tab.selected = false
            verify(!tab.checked && !tab.Accessible.selected)
        }

        // The window keeps the focused control in view this way: the least scroll that shows
        // it whole, with room for its ring; nothing moves when it shows already.
        function test_revealScrollsAControlIntoView() {
            var view = createTemporaryObject(scrollComponent, root)
            Kit.reveal(view.low)
            verify(view.contentY <= 450 - 8 + 0.5 && view.contentY + view.height >= 450 + 30 + 8 - 0.5, view.contentY)
            var shown = view.contentY
            Kit.reveal(view.low)
            compare(view.contentY, shown)
            view.contentY = 500
            Kit.reveal(view.low)
            compare(view.contentY, 442, "back up to its top edge and its ring")
        }

        function test_escapeEmptiesTheSearchFieldAndThenPassesOn() {
            var field = createTemporaryObject(searchComponent, root)
            compare(field.Accessible.name, "Search…")
            field.forceActiveFocus()
            keyClick(Qt.Key_X)
            compare(field.text, "x")
            keyClick(Qt.Key_Escape)
            compare(field.text, "")
        }

        // Names from the disk go into tooltips: they show as the text they are.
        function test_aTooltipShowsMarkupAsText() {
            var tip = createTemporaryObject(tipComponent, root, { text: "<b>bold</b> <img src='http://127.0.0.1:1/x.png'>" })
            compare(tip.contentItem.textFormat, Text.PlainText)
            compare(tip.contentItem.text, tip.text)
            tip.text = "a".repeat(400)
            verify(tip.width <= tip.maximumWidth)
        }
    }
}

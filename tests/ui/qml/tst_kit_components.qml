import QtQuick
import QtTest
import Ormelin

Item {
    id: root
    width: 600
    height: 400

    Component { id: flowComponent; FlowLayout { spacing: 8 } }
    Component { id: boxComponent; Item { } }
    Component { id: barComponent; ProportionBar { } }
    Component { id: countComponent; CountUpText { duration: 0.05 } }
    Component { id: stripComponent; StatStrip { } }
    Component { id: sectionComponent; SectionHeader { title: "Top processes" } }
    Component { id: burstComponent; SparkleBurst { width: 200; height: 100; count: 4; trigger: 3 } }
    Component { id: appearComponent; StaggeredAppear { delay: 0.05; Item { implicitWidth: 10; implicitHeight: 10 } } }
    Component { id: pillComponent; GetPill { text: "Get" } }
    Component { id: gridComponent; AdaptiveGrid { width: 560; minimum: 160; maximum: 200; spacing: 10 } }
    Component { id: captionHeaderComponent; SectionHeader { objectName: "live"; title: "Live"; caption: "12 events" } }
    Component { id: selectableComponent; SelectableText { width: 200 } }

    TestCase {
        name: "KitComponents"
        when: windowShown

        function box(parent, w, h) {
            return createTemporaryObject(boxComponent, parent, { implicitWidth: w, implicitHeight: h })
        }

        function test_flowWrapsAtTheGivenWidth() {
            var flow = createTemporaryObject(flowComponent, root, { width: 100 })
            var a = box(flow, 46, 10), b = box(flow, 46, 20), c = box(flow, 30, 12)
            tryVerify(function() { return c.y > 0 })
            compare(a.x, 0); compare(b.x, 54); compare(b.y, 0)
            compare(c.x, 0); compare(c.y, 28)
            compare(flow.implicitHeight, 40)
        }

        function test_flowWithoutWidthIsOneLine() {
            var flow = createTemporaryObject(flowComponent, root)
            box(flow, 30, 10); box(flow, 40, 20)
            tryCompare(flow, "implicitWidth", 78)
            compare(flow.implicitHeight, 20)
        }

        function test_proportionBarClampsItsFill() {
            var bar = createTemporaryObject(barComponent, root, { width: 300, fraction: 2 })
            var track = bar.children[0]
            compare(track.width, 220)
            tryCompare(track.children[0], "width", 220)
            bar.fraction = -1
            tryCompare(track.children[0], "width", 2)
        }

        function test_countUpReachesItsValueAndDropsToZeroAtOnce() {
            var text = createTemporaryObject(countComponent, root, { value: 1500000 })
            tryCompare(text, "text", "1.5 MB")
            text.value = -5
            compare(text.text, "Zero KB")
        }

        function test_statStripDrawsDividersBetweenCellsAndUpperCasesLabels() {
            var strip = createTemporaryObject(stripComponent, root, {
                items: [{ id: "a", label: "Items", value: "12" }, { id: "b", label: "size", value: "3 GB" }] })
            verify(strip.implicitHeight >= 24)
            var found = findText(strip, "SIZE")
            verify(found !== null, "label shown in upper case")
        }

        // A figure that grows after the strip was laid out is shown whole where it fits, and
        // the strip knows its height before anything has given it a width.
        function test_statStripFiguresGrowAndItsHeightIsKnownAtOnce() {
            var strip = createTemporaryObject(stripComponent, root, {
                objectName: "strip", items: [{ label: "Items", value: "4" }, { label: "Size", value: "0 KB" }] })
            verify(strip.implicitHeight > 48, "height known at zero width: " + strip.implicitHeight)
            strip.width = 460
            var first = findChild(strip, "strip:Size")
            verify(first !== null)
            verify(waitForItemPolished(first.parent), "the strip laid out at its width")
            strip.items = [{ label: "Items", value: "4" }, { label: "Size", value: "302.1 MB" }]
            var size = findChild(strip, "strip:Size")
            verify(size !== null)
            tryVerify(function() { return !size.truncated }, 10000, "302.1 MB is cut in a 230 px cell")
        }

        function test_sectionHeaderHidesSeeAllWithoutAction() {
            var header = createTemporaryObject(sectionComponent, root)
            var seeAll = findText(header, "See All")
            verify(seeAll !== null)
            verify(!seeAll.visible)
            header.seeAllAction = function() {}
            verify(seeAll.visible)
        }

        function test_sparkleBurstRestsUntilItsTriggerChanges() {
            var burst = createTemporaryObject(burstComponent, root)
            wait(50)    // nothing is to happen: time for a burst to start, were one to
            compare(burst.particleOpacity, 0)
            compare(burst.spread, 0)
            burst.trigger = 4
            compare(burst.particleOpacity, 1)
            tryCompare(burst, "spread", 120, 10000)
            tryCompare(burst, "particleOpacity", 0, 10000)
            // Four particles: right, below, left and above the centre.
            var expected = [[220, 50], [100, 170], [-20, 50], [100, -70]]
            var particles = []
            for (var i = 0; i < burst.children.length; ++i)
                if (burst.children[i].width === 6)
                    particles.push(burst.children[i])
            compare(particles.length, 4)
            for (var j = 0; j < 4; ++j) {
                fuzzyCompare(particles[j].x + 3, expected[j][0], 0.001)
                fuzzyCompare(particles[j].y + 3, expected[j][1], 0.001)
            }
        }

        function test_staggeredAppearShowsOnceAfterItsDelay() {
            var appear = createTemporaryObject(appearComponent, root)
            compare(appear.shown, false)
            tryCompare(appear, "shown", true, 10000)
        }

        function test_getPillStartsUnpressedAndUnhovered() {
            var pill = createTemporaryObject(pillComponent, root)
            compare(pill.implicitHeight, 26)
            compare(pill.hovering, false)
            compare(pill.pressed, false)
            var activated = 0
            pill.activated.connect(function() { activated++ })
            mouseClick(pill)
            compare(activated, 1)
        }

        function test_adaptiveGridHangsCellsFromTheTopOfTheirRow() {
            var grid = createTemporaryObject(gridComponent, root)
            compare(grid.columns, 3)
            var cells = grid.children[0]   // the grid that places the cells
            var a = box(cells, grid.columnWidth, 40), b = box(cells, grid.columnWidth, 90), c = box(cells, grid.columnWidth, 60)
            var d = box(cells, grid.columnWidth, 30)
            tryVerify(function() { return d.y > 0 })
            compare(a.y, 0); compare(b.y, 0); compare(c.y, 0)
            compare(d.y, 100)   // below the tallest cell of the first row
            compare(grid.implicitHeight, 130)
            // A cell that grows moves nothing of its own row.
            a.implicitHeight = 70
            compare(b.y, 0); compare(c.y, 0)
        }

        function test_sectionHeaderCaptionSitsAtTheTrailingEdgeOrAfterTheTitle() {
            var header = createTemporaryObject(captionHeaderComponent, root, { width: 400 })
            var captions = []
            for (var i = 0; i < header.children.length; ++i)
                if (header.children[i].text === "12 events")
                    captions.push(header.children[i])
            compare(captions.length, 2)
            var trailing = captions[0].visible ? captions[0] : captions[1]
            compare(trailing.objectName, "liveCaption")
            verify(trailing.x + trailing.width > 390)
            header.captionAfterTitle = true
            var afterTitle = captions[0].visible ? captions[0] : captions[1]
            compare(afterTitle.objectName, "liveCaption")
            verify(afterTitle.x < 100)
            header.caption = ""
            verify(!captions[0].visible && !captions[1].visible)
        }

        function test_selectableTextNeverReadsMarkup() {
            var text = createTemporaryObject(selectableComponent, root, { text: "<b>bold</b>" })
            compare(text.textFormat, TextEdit.PlainText)
            compare(text.text, "<b>bold</b>")
            compare(text.readOnly, true)
        }

        function findText(item, text) {
            if (item.text !== undefined && item.text === text)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var hit = findText(item.children[i], text)
                if (hit !== null)
                    return hit
            }
            return null
        }
    }
}

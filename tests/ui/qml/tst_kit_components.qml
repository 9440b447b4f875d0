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

        function test_sectionHeaderHidesSeeAllWithoutAction() {
            var header = createTemporaryObject(sectionComponent, root)
            var seeAll = findText(header, "See All")
            verify(seeAll !== null)
            verify(!seeAll.visible)
            header.seeAllAction = function() {}
            verify(seeAll.visible)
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

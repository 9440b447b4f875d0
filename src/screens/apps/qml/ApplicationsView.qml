import QtQuick
import Ormelin

// The Apps module: the start page, or the full list once "See All" was chosen. The list
// page is made anew each time, so its search, sort, filter and expanded row start afresh;
// the coordinator keeps its lists, tab and selections through both directions.
Item {
    id: screen
    objectName: "applicationsView"
    property var root
    property bool seeAll: false

    Rectangle { anchors.fill: parent; color: Kit.color("windowBackground") }

    Loader {
        id: page
        anchors.fill: parent
        sourceComponent: screen.seeAll ? listPage : startPage
    }

    Component {
        id: startPage
        ApplicationsOverview {
            coordinator: screen.root ? screen.root.applications : null
            onSeeAll: screen.seeAll = true
        }
    }

    Component {
        id: listPage
        ApplicationsListView {
            coordinator: screen.root ? screen.root.applications : null
            onBack: screen.seeAll = false
        }
    }
}

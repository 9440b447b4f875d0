import QtQuick
import Ormelin

// The detail area's backdrop: the window background colour, edge to edge.
Rectangle {
    color: Kit.color("windowBackground")
}

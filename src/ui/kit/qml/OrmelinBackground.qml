import QtQuick

// The detail area's backdrop: the window background colour, edge to edge.
Rectangle {
    color: palette.window
}

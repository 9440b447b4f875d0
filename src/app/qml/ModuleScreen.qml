import QtQuick
import Ormelin

// The root of a module's screen, as the window's detail area (DetailArea.qml) makes, shows
// and replaces it.
Item {
    // The window's state, given when the screen is made.
    property RootViewModel root
    // What the screen offers at the leading end of the window toolbar (a back button), shown
    // there while the screen is current; made with the screen, which owns it.
    property Item toolbarNavigation: null
    // The toolbar band's colour while the screen is current: a screen whose own frame reaches
    // its top edge in a colour of its own (the Disk Map's dark explorer) sets it.
    property color toolbarColor: "transparent"

    // The module changes: sent before the fade-out, so a screen stops work that must not
    // outlive its exit (a live timer). The next screen may be shown before this one goes.
    signal leaving()
}

import QtQuick
import Ormelin

// Interface text in one style of the type scale (`textStyle`: TextStyle.Body, Title, …),
// whose size and weight it takes unless the text raises the weight for emphasis; `tone` is
// a palette name (primary, secondary, tertiary, accent, …); `monospace` sets it in the
// monospaced face. Plain text by default: outside names are never read as markup.
//
// A screen reader reads it as it stands: a heading in the title styles (LargeTitle, Title,
// Title2, Title3, unless `heading` says otherwise), else static text. A heading has a
// `headingLevel`, its style's unless told (1 a page's title, 2 a section's, a pane's or a
// dialog's, 3 a card's or a row's), which a screen reader says and moves by. A text that is
// part of a control (a button's label) is `Accessible.ignored`: the control names itself, and
// the text has no name of its own, so a text that changes (a figure in a list's row) tells a
// screen reader nothing of it.
Text {
    property int textStyle: TextStyle.Body
    readonly property var styleSpec: Kit.textStyle(textStyle)
    property real size: styleSpec.pixelSize
    property int weight: styleSpec.weight
    property string tone: "primary"
    property bool monospace: false
    property bool heading: styleSpec.heading
    property int headingLevel: styleSpec.headingLevel

    textFormat: Text.PlainText
    font.family: monospace ? Kit.monospaceFont : Kit.uiFont
    font.pixelSize: size
    font.weight: weight
    font.letterSpacing: styleSpec.letterSpacing
    font.capitalization: styleSpec.capitals ? Font.AllUppercase : Font.MixedCase
    color: Kit.color(tone)

    Accessible.role: heading ? Accessible.Heading : Accessible.StaticText
    Accessible.name: Accessible.ignored ? "" : text
}

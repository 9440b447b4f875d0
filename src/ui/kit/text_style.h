#pragma once

#include <QFont>
#include <QObject>
#include <QString>

namespace ormelin::ui {

// The names of the styles, which QML reads as TextStyle.Body, TextStyle.Title, …
namespace TextStyleName {
Q_NAMESPACE

enum Name {
    Display,     // 48 bold: the big figure inside a gauge
    LargeTitle,  // 34 bold: a page's title
    Figure,      // 28 bold: a hero card's figure
    Title,       // 22 bold: a section's title
    Title2,      // 20 semibold: the title of a sub-page or a detail pane
    Title3,      // 17 semibold: a dialog's or an empty state's title
    Headline,    // 15 semibold: a figure in a statistics strip
    Subtitle,    // 14: a page's subtitle, a row's title
    Body,        // 13: most text, buttons
    Footnote,    // 12: secondary lines, small buttons
    Caption,     // 11: captions and badges
    Caption2,    // 10: the smallest text, a second line under a name
    Eyebrow,     // 11 semibold capitals, spaced out: the line above a title, a column label
};
Q_ENUM_NS(Name)

}  // namespace TextStyleName

// The type scale: the few named styles every text of the interface is set in. A style is
// a size in pixels (Inter at N pixels stands for the system font at N points), a weight
// that a text may still raise for emphasis, and, for the eyebrow line above a title,
// capitals with a letter spacing. The title styles are headings to a screen reader, each at
// its level. UiText takes one.
struct TextStyle {
    Q_GADGET
    Q_PROPERTY(double pixelSize MEMBER pixelSize)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(double letterSpacing MEMBER letterSpacing)
    Q_PROPERTY(bool capitals MEMBER capitals)
    Q_PROPERTY(bool heading MEMBER heading)
    Q_PROPERTY(int headingLevel MEMBER headingLevel)

public:
    using Name = TextStyleName::Name;
    using enum TextStyleName::Name;

    double pixelSize = 13;
    int weight = QFont::Normal;
    double letterSpacing = 0;
    bool capitals = false;
    bool heading = false;  // a title: a screen reader's heading
    // The level a screen reader gives a heading in this style: 1 for a page's title, 2 for a
    // section's, a pane's or a dialog's, 3 for a card's or a row's (a text in a smaller style
    // made a heading).
    int headingLevel = 3;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

TextStyle textStyle(TextStyle::Name name);

// The interface font and the monospaced one (sizes, counts and paths that line up).
QString interfaceFontFamily();
QString monospaceFontFamily();

}  // namespace ormelin::ui

/*
 * Expands each named style of the type scale into its pixel size, weight, letter spacing, capitals
 * and heading settings, and returns the fixed names of the interface and monospaced font families.
 */
#include "ui/kit/text_style.h"

namespace ormelin::ui {

TextStyle textStyle(TextStyle::Name name)
{
    // Each style starts from the struct's defaults (13 pixels, normal weight, no spacing, heading
    // level 3) and sets only what differs. For example, Caption changes only the size, to 11.
    switch (name) {
    case TextStyle::Display: return {.pixelSize = 48, .weight = QFont::Bold};
    case TextStyle::LargeTitle: return {.pixelSize = 34, .weight = QFont::Bold, .heading = true, .headingLevel = 1};
    case TextStyle::Figure: return {.pixelSize = 28, .weight = QFont::Bold};
    case TextStyle::Title: return {.pixelSize = 22, .weight = QFont::Bold, .heading = true, .headingLevel = 2};
    case TextStyle::Title2: return {.pixelSize = 20, .weight = QFont::DemiBold, .heading = true, .headingLevel = 2};
    case TextStyle::Title3: return {.pixelSize = 17, .weight = QFont::DemiBold, .heading = true, .headingLevel = 2};
    case TextStyle::Headline: return {.pixelSize = 15, .weight = QFont::DemiBold};
    case TextStyle::Subtitle: return {.pixelSize = 14};
    case TextStyle::Body: return {.pixelSize = 13};
    case TextStyle::Footnote: return {.pixelSize = 12};
    case TextStyle::Caption: return {.pixelSize = 11};
    case TextStyle::Caption2: return {.pixelSize = 10};
    // Eyebrow matches Caption in size and adds DemiBold, a letter spacing of 1 and capitals.
    // Styles that are not headings keep headingLevel 3, but it has no effect while heading is
    // false.
    case TextStyle::Eyebrow: return {.pixelSize = 11, .weight = QFont::DemiBold, .letterSpacing = 1, .capitals = true};
    }
    // Reached only for a value outside the enum, for example an int cast to Name from QML. It
    // gives the default Body-like style instead of undefined behaviour.
    return {};
}

QString interfaceFontFamily()
{
    return QStringLiteral("Inter");
}

QString monospaceFontFamily()
{
    return QStringLiteral("DejaVu Sans Mono");
}

}  // namespace ormelin::ui

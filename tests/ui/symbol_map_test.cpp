#include <gtest/gtest.h>

#include "ui/kit/symbol_map.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

namespace {

const char* const iconFontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// Shapes a ligature name with the icon font: a known icon becomes exactly one glyph.
int glyphCount(const QFont& font, const QString& ligature)
{
    QTextLayout layout(ligature, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const auto& run : layout.glyphRuns())
        glyphs += int(run.glyphIndexes().size());
    return glyphs;
}

}  // namespace

TEST(SymbolMap, EveryIconNameIsAGlyphOfTheIconFont)
{
    int id = QFontDatabase::addApplicationFont(QString::fromLatin1(iconFontFile));
    ASSERT_GE(id, 0) << "icon font missing: " << iconFontFile;
    QFont font(ormelin::ui::iconFontFamily());
    font.setPixelSize(24);
    // A name that is no icon shapes letter by letter, or the check below proves nothing.
    ASSERT_GT(glyphCount(font, "notanicon"), 1);
    for (const auto& [symbol, icon] : ormelin::ui::symbolTable())
        EXPECT_EQ(glyphCount(font, icon), 1) << symbol.toStdString() << " -> " << icon.toStdString();
}

TEST(SymbolMap, NamesAreUniqueAndUnknownNamesFallBack)
{
    QSet<QString> seen;
    for (const auto& entry : ormelin::ui::symbolTable()) {
        EXPECT_FALSE(seen.contains(entry.first)) << entry.first.toStdString();
        seen.insert(entry.first);
    }
    EXPECT_EQ(ormelin::ui::materialIconFor("bolt.fill"), "bolt");
    EXPECT_EQ(ormelin::ui::materialIconFor("no.such.symbol"), "help_outline");
    EXPECT_FALSE(ormelin::ui::hasSymbol("no.such.symbol"));
}

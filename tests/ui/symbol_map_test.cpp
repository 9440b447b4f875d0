#include <gtest/gtest.h>

#include "ui/kit/symbol_map.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace ormelin::ui {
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

TEST(SymbolMap, EveryIconNameIsAGlyphOfTheIconFont)
{
    int id = QFontDatabase::addApplicationFont(QString::fromLatin1(iconFontFile));
    ASSERT_GE(id, 0) << "icon font missing: " << iconFontFile;
    QFont font(iconFontFamily());
    font.setPixelSize(24);
    // A name that is no icon shapes letter by letter, or the check below proves nothing.
    ASSERT_GT(glyphCount(font, "notanicon"), 1);
    for (const auto& [symbol, icon] : symbolTable())
        EXPECT_EQ(glyphCount(font, icon), 1) << symbol.toStdString() << " -> " << icon.toStdString();
}

TEST(SymbolMap, NamesAreUniqueAndUnknownNamesFallBack)
{
    QSet<QString> seen;
    for (const auto& entry : symbolTable()) {
        EXPECT_FALSE(seen.contains(entry.first)) << entry.first.toStdString();
        seen.insert(entry.first);
    }
    EXPECT_EQ(materialIconFor("bolt.fill"), "bolt");
    EXPECT_EQ(materialIconFor("no.such.symbol"), "help_outline");
    EXPECT_FALSE(hasSymbol("no.such.symbol"));
}

// Every symbol name a QML file of the interface names ("symbol: \"sparkles\"",
// "systemImage: …", "Kit.icon(…)") is in the table, so no screen shows the fallback glyph.
TEST(SymbolMap, EverySymbolNamedInTheQmlFilesIsMapped)
{
    // The expression bound to a symbol property, up to the end of its statement, and the
    // argument of Kit.icon().
    const QRegularExpression binding(QStringLiteral(R"re(\b(?:symbol|systemImage)\s*:\s*([^;}\n]*))re"));
    const QRegularExpression iconCall(QStringLiteral(R"re(Kit\.icon\(("[^"]*"))re"));
    const QRegularExpression literal(QStringLiteral(R"re("([^"]*)")re"));
    int named = 0;
    QDirIterator files(QStringLiteral(ORMELIN_SOURCE_DIR "/src"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            for (const auto* pattern : {&binding, &iconCall}) {
                for (auto expressions = pattern->globalMatch(line); expressions.hasNext();) {
                    const QString expression = expressions.next().captured(1);
                    for (auto it = literal.globalMatch(expression); it.hasNext();) {
                        const QString name = it.next().captured(1);
                        if (name.isEmpty())
                            continue;
                        ++named;
                        EXPECT_TRUE(hasSymbol(name)) << path.toStdString() << ":" << lineNumber
                                                                  << " names \"" << name.toStdString() << "\"";
                    }
                }
            }
        }
    }
    EXPECT_GT(named, 0) << "no symbol names found: is the source folder right?";
}

}  // namespace
}  // namespace ormelin::ui

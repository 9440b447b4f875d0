#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace ormelin::ui {

// What one action did to the disk, and the one way every screen's result line, notice and
// announcement and the Dashboard's record word it. Bytes moved to the Trash are still on
// the disk and can be put back: they are "moved to the Trash", with their size. Bytes that
// left the disk (a Trash emptied, a package or a Flatpak removed) are "freed". So a screen
// and the record never differ on one action.
struct RemovalResult {
    int movedCount = 0;          // items moved to the Trash
    std::int64_t movedBytes = 0;
    int freedCount = 0;          // items that left the disk
    std::int64_t freedBytes = 0;

    // How a byte count reads; the file style of the byte-count formatter unless a screen
    // has its own.
    using ByteText = std::function<QString(std::int64_t)>;
    static QString fileBytes(std::int64_t bytes);

    // One part of the result: its bytes and the words after them ("moved to the Trash").
    struct Figure {
        std::int64_t bytes = 0;
        QString words;
        friend bool operator==(const Figure&, const Figure&) = default;
    };

    static const QString movedWords;   // "moved to the Trash"
    static const QString freedWords;   // "freed"
    static const QString nothingText;  // "Nothing was moved or freed"

    int count() const { return movedCount + freedCount; }
    bool moved() const { return movedCount > 0 || movedBytes > 0; }
    bool freed() const { return freedCount > 0 || freedBytes > 0; }
    bool isEmpty() const { return !moved() && !freed(); }

    // What went to the Trash first, then what was freed; empty when nothing was.
    std::vector<Figure> figures() const;
    // "12 MB moved to the Trash", "5 MB freed", "12 MB moved to the Trash · 5 MB freed";
    // "Nothing was moved or freed" when nothing was. Figures are kept with their units
    // (keptTogether), as in every text below.
    QString bytesText(const ByteText& format = fileBytes) const;
    // The same after the number of items: "3 items · 12 MB moved to the Trash"; bytes freed
    // without a whole item (what other programs keep in a Trash folder) read as bytesText.
    QString itemsText(std::string_view singular = "item", std::string_view plural = "items",
                      const ByteText& format = fileBytes) const;

    friend bool operator==(const RemovalResult&, const RemovalResult&) = default;
};

// The program's own words of a result with each figure kept on one line with its unit,
// however the line wraps: a plain space right after a number ("20.2 MB", "44 items", "Zero
// KB") becomes a no-break space. For texts the program writes, never for outside names.
QString keptTogether(QString phrase);

// "12 MB moved to the Trash": one figure as the result words put it, its number and unit
// kept together.
QString figureText(const RemovalResult::Figure& figure, const RemovalResult::ByteText& format = RemovalResult::fileBytes);

}  // namespace ormelin::ui

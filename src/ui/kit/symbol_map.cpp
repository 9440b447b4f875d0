/*
 * Translates the design's symbol names into ligature names of the icon font, using one fixed list
 * of pairs and a hash index built from that list on first lookup. The list is the single source:
 * the index and every lookup read it, so a new symbol needs only a new pair. Several symbols may
 * share one ligature, so the mapping cannot be reversed. A name the index lacks resolves to
 * "help_outline", and hasSymbol lets a caller tell that fallback apart from a real match.
 */
#include "ui/kit/symbol_map.h"

#include <QHash>

namespace ormelin::ui {

// A function-local static, built once on first call (C++ makes that initialisation thread-safe)
// and returned by reference for the rest of the run. The order of the pairs only groups them for
// reading; it matters only if a symbol is listed twice, where the index keeps the later pair.
const std::vector<std::pair<QString, QString>>& symbolTable()
{
    // Filled and outline forms often map to one ligature ("square.grid.2x2.fill" and
    // "square.grid.2x2" both give "apps"), so a ligature does not identify the symbol it came
    // from.
    static const std::vector<std::pair<QString, QString>> table = {
        // modules
        {"bolt.fill", "bolt"},
        {"sparkles", "auto_awesome"},
        {"speedometer", "speed"},
        {"square.grid.2x2.fill", "apps"},
        {"square.grid.2x2", "apps"},
        {"shippingbox.fill", "inventory_2"},
        {"shippingbox", "inventory_2"},
        {"internaldrive.fill", "storage"},
        {"internaldrive", "storage"},
        {"wrench.and.screwdriver.fill", "handyman"},
        {"wrench.and.screwdriver", "handyman"},
        {"wand.and.sparkles", "auto_fix_high"},
        {"wand.and.stars", "auto_fix_normal"},
        {"chart.bar.fill", "bar_chart"},
        // status
        {"leaf.fill", "eco"},
        {"exclamationmark.triangle.fill", "warning"},
        {"exclamationmark.triangle", "warning_amber"},
        {"info.circle.fill", "info"},
        {"checkmark.seal.fill", "verified"},
        {"checkmark.seal", "verified_user"},
        {"checkmark.circle.fill", "check_circle"},
        {"checkmark.square.fill", "check_box"},
        {"checkmark", "check"},
        {"minus.square", "indeterminate_check_box"},
        {"square", "check_box_outline_blank"},
        {"xmark.circle.fill", "cancel"},
        {"xmark.circle", "highlight_off"},
        {"xmark", "close"},
        {"lock.fill", "lock"},
        {"circle.fill", "fiber_manual_record"},
        {"lock.shield", "security"},
        {"shield.lefthalf.filled", "shield"},
        {"shield", "shield"},
        {"moon.zzz", "bedtime"},
        {"hourglass", "hourglass_empty"},
        // files and places
        {"doc", "insert_drive_file"},
        {"doc.text", "description"},
        {"doc.richtext", "picture_as_pdf"},
        {"photo", "image"},
        {"film", "movie"},
        {"music.note", "music_note"},
        {"doc.on.doc", "file_copy"},
        {"doc.zipper", "folder_zip"},
        {"doc.fill.badge.ellipsis", "pending"},
        {"folder.fill", "folder"},
        {"folder.fill.badge.plus", "create_new_folder"},
        {"photo.on.rectangle", "photo_library"},
        {"tray.fill", "inbox"},
        {"tray.full.fill", "all_inbox"},
        {"archivebox.fill", "archive"},
        {"archivebox", "archive"},
        {"trash.fill", "delete"},
        {"trash", "delete_outline"},
        {"envelope.open", "drafts"},
        {"bag.fill", "shopping_bag"},
        {"bag", "local_mall"},
        {"tag.fill", "local_offer"},
        {"house.fill", "home"},
        {"globe", "language"},
        {"safari", "explore"},
        {"iphone", "smartphone"},
        {"app", "crop_square"},
        {"app.fill", "crop_square"},
        {"app.badge", "app_registration"},
        // system
        {"memorychip.fill", "memory"},
        {"memorychip", "memory"},
        {"cpu", "developer_board"},
        {"terminal", "terminal"},
        {"hammer", "construction"},
        {"gearshape", "settings"},
        {"gearshape.2", "settings_suggest"},
        {"wrench.adjustable.fill", "build"},
        {"slider.horizontal.3", "tune"},
        {"person.crop.circle.badge.checkmark", "how_to_reg"},
        {"wind", "air"},
        // actions and arrows
        {"magnifyingglass", "search"},
        {"magnifyingglass.circle.fill", "saved_search"},
        {"eye.fill", "visibility"},
        {"hand.tap", "touch_app"},
        {"clock.fill", "schedule"},
        {"clock.arrow.circlepath", "history"},
        {"ellipsis", "more_horiz"},
        {"chevron.left", "chevron_left"},
        {"chevron.backward", "chevron_left"},
        {"chevron.right", "chevron_right"},
        {"chevron.down", "expand_more"},
        {"chevron.up", "expand_less"},
        {"arrow.backward", "arrow_back"},
        {"arrow.up", "arrow_upward"},
        {"arrow.up.right", "north_east"},
        {"arrow.up.right.square", "open_in_new"},
        {"arrow.up.circle.fill", "arrow_circle_up"},
        {"arrow.down.circle", "arrow_circle_down"},
        {"arrow.up.arrow.down", "swap_vert"},
        {"arrow.clockwise", "refresh"},
        {"arrow.counterclockwise", "replay"},
        {"arrow.triangle.2.circlepath", "sync"},
    };
    return table;
}

namespace {
// Kept out of the header by the anonymous namespace. The lambda runs once, on the first call of
// materialIconFor or hasSymbol, and copies symbolTable into a hash so that later lookups do not
// scan the list.
const QHash<QString, QString>& index()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        // QHash::insert replaces the value of a key that is already present, so a symbol listed
        // twice resolves to its last pair.
        for (const auto& [symbol, icon] : symbolTable())
            m.insert(symbol, icon);
        return m;
    }();
    return map;
}
}  // namespace

// The match is exact and case-sensitive: "bolt.fill" gives "bolt", but "Bolt.fill" or "bolt" is
// not in the index and gives "help_outline".
QString materialIconFor(const QString& symbol)
{
    return index().value(symbol, QStringLiteral("help_outline"));
}

// True only for the exact keys of the table. No pair maps to "help_outline", so a false result is
// the only case in which materialIconFor returns that fallback.
bool hasSymbol(const QString& symbol)
{
    return index().contains(symbol);
}

// A constant family name. The ligature names returned above become glyphs only in text set in this
// family; in any other font they show as plain words.
QString iconFontFamily()
{
    return QStringLiteral("Material Icons");
}

}  // namespace ormelin::ui

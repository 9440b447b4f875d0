/*
 * Maps one junk node to what its row in the review tree shows: checkbox look and state, symbol,
 * name, identifier line and the Ask AI context. It also gives the selection a checkbox tap
 * requests. Each function reads only the node passed in.
 */
#include "screens/cleanup/junk_row.h"

#include "platform/decoded_name.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::SelectionState;

CheckboxLook checkboxLook(const JunkNode& node)
{
    return ui::checkBoxLook(checkState(node.selectionState()), node.isExcludedByRule);
}

Qt::CheckState checkState(SelectionState state)
{
    switch (state) {
    case SelectionState::unchecked: return Qt::Unchecked;
    case SelectionState::partial: return Qt::PartiallyChecked;
    case SelectionState::checked: return Qt::Checked;
    }
    // Reached only for a value outside the three listed, which then shows as unchecked.
    return Qt::Unchecked;
}

std::optional<bool> checkboxRequest(const JunkNode& node)
{
    if (node.isExcludedByRule)
        return std::nullopt;
    // Unchecked and partial both ask to select the whole node; only a fully checked node asks to
    // clear.
    return node.selectionState() != SelectionState::checked;
}

QString kindSymbol(JunkNode::Kind kind)
{
    using Kind = JunkNode::Kind;
    switch (kind) {
    case Kind::appCache: return "archivebox";
    case Kind::systemLog: return "doc.text";
    case Kind::trashItem: return "trash";
    case Kind::mailAttachment: return "envelope.open";
    case Kind::xcodeDerivedData: return "hammer";
    case Kind::xcodeArchive: return "archivebox.fill";
    case Kind::xcodeDeviceSupport: return "iphone";
    case Kind::xcodeSimulatorCache: return "memorychip";
    case Kind::brokenPref: return "gearshape";
    case Kind::leftoverInstaller: return "arrow.down.circle";
    case Kind::browserCache: return "safari";
    case Kind::largeOldDownload: return "arrow.down.circle";
    case Kind::languageFile: return "globe";
    }
    // Any kind not listed falls back to a plain document symbol.
    return "doc";
}

QString shownName(const JunkNode& node)
{
    return ui::visibleText(QString::fromStdString(node.displayName));
}

std::optional<QString> secondLine(const JunkNode& node)
{
    if (!node.bundleID)
        return std::nullopt;
    // Compared as the texts shown: a name whose bytes are not UTF-8 reads as its identifier.
    const QString identifier = QString::fromStdString(*node.bundleID);
    if (identifier == QString::fromStdString(node.displayName))
        return std::nullopt;
    return ui::visibleText(identifier);
}

advisor::AgentContext rowContext(const JunkNode& node)
{
    const QString name = shownName(node);
    const QString size = ui::formatByteCount(node.totalBytes());
    const auto kind = ormelin::cleanup::kindName(node.kind);
    // The title reads as name, em dash, formatted size. The brief is newline-separated fields,
    // with "n/a" for a missing bundle identifier and the path decoded before it is made visible.
    return {
        .title = name + QStringLiteral(" \u2014 ") + size,
        .systemBrief = "Module: Cleanup\nItem: " + name + "\nKind: " + QString::fromLatin1(kind.data(), kind.size()) +
                       "\nBundle ID: " + (node.bundleID ? ui::visibleText(QString::fromStdString(*node.bundleID)) : QString("n/a")) +
                       "\nPath: " + ui::visibleText(platform::decodedName(node.url)) + "\nSize: " + size,
    };
}

QString rowPrompt()
{
    // The same question for every row; the node reaches the advisor only through rowContext.
    return "Is it safe to delete this? What does it do?";
}

}  // namespace ormelin::screens::cleanup

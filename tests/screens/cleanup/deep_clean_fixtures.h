/*
 * Builds the inputs of the Deep Clean tests: junk nodes under a fixed root path, scan results with
 * one item per category, an engine whose only scanner throws, and application bundles and PNG
 * icons written into a test environment. item, folder and sized only build values in memory, and
 * sized names each item after its category's title. addApplication and writePngIcon write files,
 * the former under the environment's system root.
 */
#pragma once

// Small junk trees for the Deep Clean view-model tests.

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QVariantMap>

#include <filesystem>

#include "cleanup/engine/cleanup_state.h"
#include "cleanup/engine/junk_node.h"
#include "cleanup/engine/junk_scanner.h"
#include "cleanup/engine/scan_engine.h"
#include "cleanup/engine/scanner_registry.h"
#include "platform/property_list.h"
#include "support/test_environment.h"

namespace ormelin::screens::cleanup::test {

using ormelin::cleanup::CleanupCategory;
using ormelin::cleanup::CleanupState;
using ormelin::cleanup::JunkNode;
using ormelin::cleanup::ScanResult;

// An engine whose one scanner fails with the message: the way to the error states.
inline std::shared_ptr<ormelin::cleanup::ScanEngine> failingEngine(std::string message)
{
    // Every call to scan throws, so any scan run through this engine meets the given message as an
    // exception.
    class FailingScanner : public ormelin::cleanup::JunkScanner {
    public:
        explicit FailingScanner(std::string message) : message_(std::move(message)) {}
        CleanupCategory category() const override { return CleanupCategory::systemJunk; }
        std::vector<JunkNode> scan(const ormelin::cleanup::LocationCallback&, std::stop_token) override
        {
            // The location callback and stop token are ignored; nothing is reported before the
            // throw.
            throw std::runtime_error(message_);
        }

    private:
        std::string message_;
    };
    // The registry holds exactly this one scanner, reporting as System Junk.
    return std::make_shared<ormelin::cleanup::ScanEngine>(std::make_shared<ormelin::cleanup::ScannerRegistry>(
        std::vector<std::shared_ptr<ormelin::cleanup::JunkScanner>>{std::make_shared<FailingScanner>(std::move(message))}));
}

// A leaf node with no children; selected by default, and excluded only when asked.
inline JunkNode item(std::string name, std::int64_t bytes, bool selected = true, bool excluded = false)
{
    return JunkNode{
        .url = std::filesystem::path("/nowhere") / name,
        .displayName = std::move(name),
        .sizeBytes = bytes,
        .isSelected = selected,
        .isExcludedByRule = excluded,
    };
}

// Always selected, and sets no size of its own, so sizeBytes keeps JunkNode's default rather than
// a sum of the children.
inline JunkNode folder(std::string name, std::vector<JunkNode> children)
{
    return JunkNode{
        .url = std::filesystem::path("/nowhere") / name,
        .displayName = std::move(name),
        .children = std::move(children),
        .isSelected = true,
    };
}

// One top-level item of the given size per category.
inline ScanResult sized(std::initializer_list<std::pair<CleanupCategory, std::int64_t>> sizes)
{
    ScanResult results;
    // A category given twice gets two items, e.g. {{systemJunk, 10}, {systemJunk, 20}} yields a
    // systemJunk vector of two nodes.
    for (const auto& [category, bytes] : sizes)
        results[category].push_back(item(std::string(ormelin::cleanup::title(category)), bytes));
    return results;
}

// An application bundle under /Applications of the test's system root: its Info.plist with
// the identifier and, when given, the CFBundleIconFile entry. Returns the bundle folder.
inline std::filesystem::path addApplication(ormelin::test::TestEnvironment& env, const std::string& name,
                                            const QString& identifier, const QVariant& iconFile = {})
{
    // Creating the MacOS folder makes the whole bundle path; two parent_path steps climb from
    // Name.app/Contents/MacOS to Name.app.
    const auto bundle = env.addSystem({"Applications/" + name + ".app/Contents/MacOS", ormelin::test::Folder{}})
                            .parent_path()
                            .parent_path();
    QVariantMap info{{"CFBundleIdentifier", identifier}, {"CFBundleName", QString::fromStdString(name)}};
    // A default QVariant is invalid, so the icon entry is written only when a value was passed.
    if (iconFile.isValid())
        info.insert("CFBundleIconFile", iconFile);
    platform::writePropertyList(bundle / "Contents/Info.plist", info);
    return bundle;
}

// A red PNG image of 128 × 128 pixels.
inline bool writePngIcon(const std::filesystem::path& path)
{
    // Creates the parent folders first so save can write into a fresh folder; the result is save's
    // success.
    std::filesystem::create_directories(path.parent_path());
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image.save(QString::fromStdString(path.string()), "PNG");
}

}  // namespace ormelin::screens::cleanup::test

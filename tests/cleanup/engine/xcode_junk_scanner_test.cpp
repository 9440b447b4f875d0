/*
 * Tests XcodeJunkScanner against a TestEnvironment home. It checks which watched developer folders
 * become items, in what order and with which kind, selection and size, and which locations the
 * scanner reports. Sizes are compared with the du tool, and the clock is fixed so mtimes compare
 * exactly.
 */
#include <gtest/gtest.h>

#include "cleanup/engine/xcode_junk_scanner.h"
#include "engine_test_support.h"
#include "platform/walker.h"
#include "support/du_size.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::Folder;
using ormelin::test::TestEnvironment;
using ormelin::test::Text;

TEST(XcodeJunkScanner, OffersExistingNonEmptyFoldersUnselected)
{
    TestEnvironment env;
    env.setNow(fixedNow());
    XcodeJunkScanner scanner(CleanupCategory::xcodeJunk, env.environment());
    LocationLog none;
    // Before any watched folder exists, nothing is offered and nothing is reported.
    EXPECT_TRUE(scanner.scan(none.callback(), {}).empty());
    EXPECT_TRUE(none.paths.empty());

    env.addHome({"Library/Developer/Xcode/DerivedData", Folder{}});             // empty: no item
    env.addHome({"Library/Developer/Xcode/Archives/2024-01-01/x", 2 * MiB});
    env.addHome({"Library/Developer/Xcode/iOS DeviceSupport/17.0/x", 8 * MiB});
    env.addHome({"Library/Developer/CoreSimulator/Caches/x", 2 * MiB});
    // With spaces the name differs from the watched folder, so its 9 MiB is neither reported nor
    // offered.
    env.addHome({"Library/Developer/Xcode/iOS Device Support/x", 9 * MiB});    // not the folder name

    LocationLog log;
    auto items = scanner.scan(log.callback(), {});
    // Items are ordered by size: 8 MiB first, then the two 2 MiB folders, which keep the order in
    // which they are reported.
    EXPECT_EQ(names(items), (std::vector<std::string>{"iOS Device Support", "Archives", "Simulator Caches"}));
    // Each watched folder that exists is reported, the empty DerivedData too, in a fixed order
    // that differs from the items' order.
    EXPECT_EQ(log.relativeTo(env.home() / "Library/Developer"),
              (std::vector<std::string>{"Xcode/DerivedData", "Xcode/Archives", "Xcode/iOS DeviceSupport",
                                        "CoreSimulator/Caches"}));
    const JunkNode::Kind kinds[] = {JunkNode::Kind::xcodeDeviceSupport, JunkNode::Kind::xcodeArchive,
                                    JunkNode::Kind::xcodeSimulatorCache};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, kinds[i]);
        // Unlike Trash items, these are offered unselected.
        EXPECT_FALSE(items[i].isSelected);
        EXPECT_EQ(items[i].mtime, fixedNow());
    }
    EXPECT_EQ(items[1].sizeBytes, ormelin::test::duSize(env.home() / "Library/Developer/Xcode/Archives"));

    // Measured as du counts it, an empty folder takes its own blocks: it still gives no item,
    // nor does one whose only file takes no block.
    env.addHome({"Library/Developer/Xcode/DerivedData/empty", Text{""}});
    // An empty file takes no block, so DerivedData still gives no item and the count stays at
    // three.
    EXPECT_EQ(scanner.scan({}, {}).size(), 3u);
    // One byte takes a block, so DerivedData becomes the smallest item and comes last.
    env.addHome({"Library/Developer/Xcode/DerivedData/one-byte", 1});
    items = scanner.scan({}, {});
    EXPECT_EQ(items.back().displayName, "Derived Data");
    EXPECT_EQ(items.back().kind, JunkNode::Kind::xcodeDerivedData);
    EXPECT_EQ(items.back().sizeBytes, ormelin::test::duSize(env.home() / "Library/Developer/Xcode/DerivedData"));
}

}  // namespace
}  // namespace ormelin::cleanup

#include <gtest/gtest.h>

#include "cleanup/engine/xcode_junk_scanner.h"
#include "engine_test_support.h"
#include "platform/walker.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::Folder;
using ormelin::test::TestEnvironment;

TEST(XcodeJunkScanner, OffersExistingNonEmptyFoldersUnselected)
{
    TestEnvironment env;
    env.setNow(fixedNow());
    XcodeJunkScanner scanner(CleanupCategory::xcodeJunk, env.environment());
    LocationLog none;
    EXPECT_TRUE(scanner.scan(none.callback(), {}).empty());
    EXPECT_TRUE(none.paths.empty());

    env.addHome({"Library/Developer/Xcode/DerivedData", Folder{}});             // empty: no item
    env.addHome({"Library/Developer/Xcode/Archives/2024-01-01/x", 2 * MiB});
    env.addHome({"Library/Developer/Xcode/iOS DeviceSupport/17.0/x", 8 * MiB});
    env.addHome({"Library/Developer/CoreSimulator/Caches/x", 2 * MiB});
    env.addHome({"Library/Developer/Xcode/iOS Device Support/x", 9 * MiB});    // not the folder name

    LocationLog log;
    auto items = scanner.scan(log.callback(), {});
    EXPECT_EQ(names(items), (std::vector<std::string>{"iOS Device Support", "Archives", "Simulator Caches"}));
    EXPECT_EQ(log.relativeTo(env.home() / "Library/Developer"),
              (std::vector<std::string>{"Xcode/DerivedData", "Xcode/Archives", "Xcode/iOS DeviceSupport",
                                        "CoreSimulator/Caches"}));
    const JunkNode::Kind kinds[] = {JunkNode::Kind::xcodeDeviceSupport, JunkNode::Kind::xcodeArchive,
                                    JunkNode::Kind::xcodeSimulatorCache};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, kinds[i]);
        EXPECT_FALSE(items[i].isSelected);
        EXPECT_EQ(items[i].mtime, fixedNow());
    }
    EXPECT_EQ(items[1].sizeBytes, platform::folderAllocatedSize(env.home() / "Library/Developer/Xcode/Archives"));

    env.addHome({"Library/Developer/Xcode/DerivedData/one-byte", 1});
    items = scanner.scan({}, {});
    EXPECT_EQ(items.back().displayName, "Derived Data");
    EXPECT_EQ(items.back().kind, JunkNode::Kind::xcodeDerivedData);
}

}  // namespace
}  // namespace ormelin::cleanup

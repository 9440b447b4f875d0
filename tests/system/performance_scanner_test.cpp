#include <gtest/gtest.h>

#include "support/test_environment.h"
#include "system/launch_agents_scanner.h"
#include "system/login_items_scanner.h"
#include "system/memory_stats_scanner.h"
#include "system/performance_scanner.h"
#include "system/process_scanner.h"

namespace ormelin::system {
namespace {

// The contract every Tune Up scanner keeps: its label is the one it was created with, and a
// scan of an empty machine (no /proc files, no folders) returns instead of failing.
template <typename Scanner>
class PerformanceScannerContract : public ::testing::Test {};

template <typename Scanner>
struct Label;
template <>
struct Label<MemoryStatsScanner> {
    static QString value() { return QStringLiteral("Memory"); }
};
template <>
struct Label<ProcessScanner> {
    static QString value() { return QStringLiteral("Processes"); }
};
template <>
struct Label<LoginItemsScanner> {
    static QString value() { return QStringLiteral("Login Items"); }
};
template <>
struct Label<LaunchAgentsScanner> {
    static QString value() { return QStringLiteral("Launch Agents"); }
};

using Scanners = ::testing::Types<MemoryStatsScanner, ProcessScanner, LoginItemsScanner, LaunchAgentsScanner>;
TYPED_TEST_SUITE(PerformanceScannerContract, Scanners);

TYPED_TEST(PerformanceScannerContract, KeepsItsLabelAndScansAnEmptyMachine)
{
    static_assert(PerformanceScanner<TypeParam>);
    ormelin::test::TestEnvironment env;
    TypeParam scanner(Label<TypeParam>::value());
    EXPECT_EQ(scanner.stage(), Label<TypeParam>::value());
    EXPECT_NO_THROW(scanner.scan(env.environment()));
}

}  // namespace
}  // namespace ormelin::system

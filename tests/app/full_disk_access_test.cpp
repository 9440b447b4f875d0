#include <gtest/gtest.h>

#include "app/full_disk_access.h"
#include "support/test_environment.h"

#include <sys/stat.h>

using ormelin::test::Folder;
using ormelin::test::TestEnvironment;

TEST(FullDiskAccess, GrantedWithoutAMailFolderOrWhenItCanBeListed)
{
    TestEnvironment env;
    EXPECT_TRUE(ormelin::app::hasFullDiskAccess(env.environment()));
    auto mail = env.addHome({"Library/Mail", Folder{}});
    EXPECT_TRUE(ormelin::app::hasFullDiskAccess(env.environment()));
    if (!ormelin::test::permissionsEnforced())
        GTEST_SKIP() << "permission bits are not enforced for this process";
    ::chmod(mail.c_str(), 0);
    EXPECT_FALSE(ormelin::app::hasFullDiskAccess(env.environment()));
}

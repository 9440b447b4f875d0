// Runs GoogleTest inside a Qt application so coordinators and queued calls have an event
// loop, with a scratch home of its own (ScratchHome). As root, the test process gives up its
// right to bypass file permissions, so tests of unreadable folders behave as they do for an
// ordinary user.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>
#ifdef ORMELIN_TEST_GUI
#include <QGuiApplication>
#endif

#include "platform/processors.h"
#include "support/scratch_home.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

void dropFileAccessOverride()
{
    if (::geteuid() != 0)
        return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    ::syscall(SYS_capset, &header, data);
}

}  // namespace

int main(int argc, char** argv)
{
    ormelin::test::ScratchHome home;
    dropFileAccessOverride();
    ::testing::InitGoogleTest(&argc, argv);
#ifdef ORMELIN_TEST_GUI
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ormelin::platform::sizeSharedThreadPool();  // as the application does
    int result = RUN_ALL_TESTS();
    QThreadPool::globalInstance()->waitForDone();
    return result;
}

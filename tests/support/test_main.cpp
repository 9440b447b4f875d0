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
#include "support/enforced_permissions.h"
#include "support/scratch_home.h"

int main(int argc, char** argv)
{
    ormelin::test::ScratchHome home;
    ormelin::test::dropFileAccessOverride();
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

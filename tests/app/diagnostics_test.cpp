// What the window shows as a failure is also written, in full, to the part's logging
// category, so it reaches standard error and the session's journal.
#include <QCoroTask>
#include <gtest/gtest.h>

#include <QMutex>
#include <QTest>

#include "support/root_fixture.h"
#include "support/test_environment.h"
#include "system/toolkit_coordinator.h"

namespace ormelin::app {
namespace {

struct Logged {
    QString category;
    QString message;
};

QMutex loggedLock;
QList<Logged>* logged = nullptr;

void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QMutexLocker lock(&loggedLock);
    if (logged && type == QtWarningMsg && context.category)
        logged->append({QString::fromLatin1(context.category), message});
}

class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        logged = &messages;
        previous = qInstallMessageHandler(record);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        QMutexLocker lock(&loggedLock);
        logged = nullptr;
    }
    // The messages of a category that hold the text.
    bool wasLogged(const QString& category, const QString& text)
    {
        QMutexLocker lock(&loggedLock);
        for (const auto& entry : messages)
            if (entry.category == category && entry.message.contains(text))
                return true;
        return false;
    }

    ormelin::test::TestEnvironment env;
    std::unique_ptr<RootViewModel> root = test::makeRoot(env.environment());
    QList<Logged> messages;
    QtMessageHandler previous = nullptr;
};

TEST_F(DiagnosticsTest, AFailedToolIsLoggedWithItsWholeMessage)
{
    const QString long_ = QStringLiteral("resolvectl: Failed to flush caches: ") + QString(400, QLatin1Char('x'));
    root->toolkit()->setRunner([&](platform::HousekeepingCommand) {
        return platform::CommandOutcome::failed(1, long_.toStdString());
    });
    root->toolkit()->run(system::ToolItem::flushDNS);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wasLogged(QStringLiteral("ormelin.system"), long_); }, 10'000));
}

TEST_F(DiagnosticsTest, AFailedSwitchOfAStartupItemIsLogged)
{
    auto toggle = root->performance()->toggleLaunchAgent(
        system::LaunchAgentItem{.label = QStringLiteral("com.gone"), .plistURL = env.home() / "gone.plist"});
    const auto failure = QCoro::waitFor(std::move(toggle));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(wasLogged(QStringLiteral("ormelin.system"), *failure));
}

TEST_F(DiagnosticsTest, TheAdvisorsErrorIsLogged)
{
    auto* agent = root->agent();
    agent->askAbout(QStringLiteral("Caches"), QStringLiteral("3 GB"), QStringLiteral("Safe to delete?"));
    agent->send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->hasError(); }, 10'000));
    EXPECT_TRUE(wasLogged(QStringLiteral("ormelin.advisor"), agent->lastErrorText()));
}

}  // namespace
}  // namespace ormelin::app

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "stash_fixtures.h"
#include "stash_image_test_support.h"

namespace st = ormelin::test::stash;

// Runs the libFuzzer build of the image header readers for a bounded time, starting from
// one small file of every format. A crash, a sanitizer report or a hang fails the test.
TEST(StashImageFuzz, HeaderReadersSurviveArbitraryBytes)
{
#ifndef ORMELIN_IMAGE_FUZZER
    GTEST_SKIP() << "built without clang's libFuzzer";
#else
    const QString fuzzer = QStringLiteral(ORMELIN_IMAGE_FUZZER);
    if (!QFileInfo(fuzzer).isExecutable())
        GTEST_SKIP() << "libFuzzer is not available to clang here";
    QTemporaryDir corpus;
    ASSERT_TRUE(corpus.isValid());
    const std::filesystem::path dir(corpus.path().toStdString());
    const QImage image = st::picture(24, 16, 3);
    for (const char* format : {"png", "jpg", "bmp", "tiff", "webp"})
        st::writeBytes(dir / format, st::encode(image, format));
    if (auto heic = st::encodeHeic(image, 8))
        st::writeBytes(dir / "heic", *heic);

    const int seconds = qEnvironmentVariableIntValue("ORMELIN_FUZZ_SECONDS") > 0
                          ? qEnvironmentVariableIntValue("ORMELIN_FUZZ_SECONDS") : 8;
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(fuzzer, {QStringLiteral("-max_total_time=%1").arg(seconds), QStringLiteral("-timeout=10"),
                       QStringLiteral("-rss_limit_mb=2048"), QStringLiteral("-max_len=65536"),
                       QStringLiteral("-print_final_stats=1"), corpus.path()});
    ASSERT_TRUE(run.waitForStarted());
    ASSERT_TRUE(run.waitForFinished((seconds + 120) * 1000));
    const QByteArray output = run.readAll();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << output.right(4000).toStdString();
#endif
}

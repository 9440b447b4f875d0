#include "support/fuzz_run.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "support/fixture_tree.h"

namespace ormelin::test {

namespace {

QString text(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

}  // namespace

FuzzOutcome runFuzzer(const std::filesystem::path& fuzzer, const std::filesystem::path& keptCorpus, int runs,
                      int mallocLimitMb)
{
    ScratchFolder scratch("ormelin-fuzz");
    // Findings are kept beside the fuzzer in the build folder, for the developer to look at.
    const auto findings = fuzzer.parent_path() / "findings";
    std::filesystem::create_directories(findings);
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The same findings whatever the suite's own sanitizer settings: undefined behaviour
    // and leaks end the run.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("UBSAN_OPTIONS"), QStringLiteral("halt_on_error=1:print_stacktrace=1"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
    run.setProcessEnvironment(environment);
    // The scratch folder comes first: libFuzzer writes new inputs to its first folder.
    run.start(text(fuzzer), {QStringLiteral("-seed=1"), QStringLiteral("-runs=%1").arg(runs),
                             QStringLiteral("-rss_limit_mb=2048"), QStringLiteral("-malloc_limit_mb=%1").arg(mallocLimitMb),
                             QStringLiteral("-timeout=60"), QStringLiteral("-max_len=65536"),
                             QStringLiteral("-print_final_stats=1"),
                             QStringLiteral("-artifact_prefix=") + text(findings) + QStringLiteral("/"),
                             text(scratch.path()), text(keptCorpus)});
    FuzzOutcome outcome;
    if (!run.waitForStarted()) {
        outcome.report = "the fuzzer did not start";
        return outcome;
    }
    // Generous: a loaded two-core machine may run a few hundred inputs a second.
    const bool ended = run.waitForFinished(30 * 60 * 1000);
    if (!ended)
        run.kill();
    const QByteArray output = run.readAll();
    outcome.clean = ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    outcome.report = output.right(6000).toStdString();
    if (!outcome.clean)
        outcome.report += "\nThe input that failed is saved in " + findings.string() + ": add it to "
                          + keptCorpus.string() + " together with its fix.";
    return outcome;
}

}  // namespace ormelin::test

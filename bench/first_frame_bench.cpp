// Start to first frame: how long the program takes from being started to the first frame of
// its window, which opens on Quick Boost, rendered offscreen. Every run is a new process
// (this program started again with --child), timed by the parent from just before the start
// to the child's word that the window's first frame was drawn; the child also says how much
// of that passed inside it (from main to the frame). Each child gets a fresh empty home and
// system root, so nothing of this machine's settings is read or written; or, with
// ORMELIN_BENCH_HOME and ORMELIN_BENCH_ROOT set, that home (its ~/.cache as the cache
// folder) and system root, for instance a tree written by `deep_clean_bench generate`, with
// settings and Trash still in a fresh folder.
// The processor time the child used until then is given too: on a busy machine it says how
// much of the wait was the program's own work.
// The window is drawn offscreen unless a platform plugin is named: `xcb` draws on the X
// display of the environment (`xvfb-run -a first_frame_bench 20 "" xcb`), with the renderer
// the program chooses there (QT_QUICK_BACKEND=rhi in the environment keeps OpenGL).
//   ninja -C <build> first_frame_bench && <build>/bench/first_frame_bench [runs] [module title | none] [platform]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/application.h"
#include "app/resource_limits.h"
#include "app/root_view_model.h"
#include "platform/environment.h"

Q_IMPORT_QML_PLUGIN(OrmelinPlugin)

namespace {

const char* const moduleVariable = "ORMELIN_FIRST_FRAME_MODULE";

// The window as the program shows it at start: the root over the process environment, the
// main window loaded, the first frame reported on standard output.
int runChild(int argc, char** argv)
{
    QElapsedTimer inside;
    inside.start();
    QGuiApplication app(argc, argv);
    ormelin::app::chooseRenderer();
    QGuiApplication::setApplicationName(QStringLiteral("Ormelin"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ormelin"));
    ormelin::app::RootViewModel root(ormelin::platform::Environment::fromProcess());
    // For comparison, another module (or none) can be shown first.
    if (qEnvironmentVariableIsSet(moduleVariable)) {
        const QString module = qEnvironmentVariable(moduleVariable);
        root.setSelection(module == QLatin1String("none") ? QString() : module);
    }
    auto engine = ormelin::app::loadMainWindow(&root);
    if (!engine)
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        struct rusage usage = {};
        ::getrusage(RUSAGE_SELF, &usage);
        const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1'000'000LL + usage.ru_utime.tv_usec +
                              usage.ru_stime.tv_usec;
        std::printf("first-frame %lld %lld\n", static_cast<long long>(inside.nsecsElapsed() / 1000), cpu);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, Qt::SingleShotConnection);
    QTimer::singleShot(30'000, &app, [] { QCoreApplication::exit(2); });
    return app.exec();
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    const QString module = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString platform = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("offscreen");
    QTemporaryDir base;
    if (!base.isValid())
        return 1;
    const QString fresh = base.filePath(QStringLiteral("home"));
    const bool given = qEnvironmentVariableIsSet("ORMELIN_BENCH_HOME") && qEnvironmentVariableIsSet("ORMELIN_BENCH_ROOT");
    const QString home = given ? qEnvironmentVariable("ORMELIN_BENCH_HOME") : fresh;
    const QString systemRoot = given ? qEnvironmentVariable("ORMELIN_BENCH_ROOT") : base.filePath(QStringLiteral("root"));
    QDir().mkpath(fresh);
    QDir().mkpath(systemRoot);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), fresh + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), fresh + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("ORMELIN_SYSTEM_ROOT"), systemRoot);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!module.isEmpty())
        environment.insert(QString::fromLatin1(moduleVariable), module);

    std::printf("platform %s; home %s; load average before: %s\n", qPrintable(platform),
                given ? qPrintable(home) : "empty", qPrintable(loadAverage()));
    std::vector<double> total;
    std::vector<double> inside;
    std::vector<double> cpu;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        QByteArray line;
        while (!line.contains('\n') && child.waitForReadyRead(30'000))
            line += child.readAllStandardOutput();
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        child.waitForFinished(30'000);
        if (!line.startsWith("first-frame ")) {
            std::fprintf(stderr, "run %d: no first frame (%s)\n", run + 1, child.readAllStandardError().constData());
            return 1;
        }
        const auto figures = line.mid(12).trimmed().split(' ');
        const double in = figures.value(0).toDouble() / 1000.0;
        const double cpuTime = figures.value(1).toDouble() / 1000.0;
        cpu.push_back(cpuTime);
        total.push_back(elapsed);
        inside.push_back(in);
        std::printf("run %2d: start to first frame %7.1f ms (inside the process %7.1f ms, processor time %7.1f ms)\n",
                    run + 1, elapsed, in, cpuTime);
    }
    std::printf("start to first frame: min %.1f ms, median %.1f ms, max %.1f ms over %d runs\n",
                *std::min_element(total.begin(), total.end()), median(total),
                *std::max_element(total.begin(), total.end()), runs);
    std::printf("inside the process:   min %.1f ms, median %.1f ms, max %.1f ms\n",
                *std::min_element(inside.begin(), inside.end()), median(inside),
                *std::max_element(inside.begin(), inside.end()));
    std::printf("processor time:       min %.1f ms, median %.1f ms, max %.1f ms\n",
                *std::min_element(cpu.begin(), cpu.end()), median(cpu), *std::max_element(cpu.begin(), cpu.end()));
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}

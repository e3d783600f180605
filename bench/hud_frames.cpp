// How long the switcher HUD takes from a session opening to its first frame on screen, and from a
// keystroke in the filter field to the re-filtered frame: median, p95 and p99 over many sessions,
// with the real views over the view model on the simulated desktop (50 windows, all with
// thumbnails). Run it on a display with the software renderer:
//
//   testing/with-xvfb.sh build/bench/bench/hud_frames [sessions]
//
// It also reports where a frame's time goes (the view model's work, polishing the layout, the
// scene graph sync, rendering and the swap) and the process's resident memory afterwards.

#include "app/panels/tests/PanelWorld.h"
#include "app/viewmodel/StudioShared.h"
#include "bench/FrameStats.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

Q_IMPORT_QML_PLUGIN(SwivraPlugin)

using namespace swivra;
using namespace swivra::testing;

namespace {

struct Phases
{
    std::vector<double> total, model, polish, sync, render, swap;
};

void report(const char *name, const Phases &phases)
{
    const auto line = [](const char *label, const std::vector<double> &v) {
        std::printf("  %-8s median %7.3f ms  p95 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", label,
            bench::percentile(v, 0.5), bench::percentile(v, 0.95), bench::percentile(v, 0.99),
            bench::percentile(v, 1.0));
    };
    std::printf("%s (%zu samples)\n", name, phases.total.size());
    line("total", phases.total);
    line("model", phases.model);
    line("polish", phases.polish);
    line("sync", phases.sync);
    line("render", phases.render);
    line("swap", phases.swap);
}

// Times one change of the model to the frame that shows it: `change` runs, then the event loop
// until the panel swaps a frame.
class FrameClock
{
public:
    explicit FrameClock(QQuickWindow &window)
        : window(window)
    {
        QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window, [this] { marks.sync = clock.nsecsElapsed(); },
            Qt::DirectConnection);
        QObject::connect(
            &window, &QQuickWindow::beforeRendering, &window, [this] { marks.render = clock.nsecsElapsed(); },
            Qt::DirectConnection);
        QObject::connect(
            &window, &QQuickWindow::afterRendering, &window, [this] { marks.swap = clock.nsecsElapsed(); },
            Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] {
            marks.done = clock.nsecsElapsed();
            loop.quit();
        });
    }

    bool measure(const std::function<void()> &change, Phases &into)
    {
        marks = {};
        clock.start();
        change();
        marks.model = clock.nsecsElapsed();
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, [this] { loop.exit(1); });
        guard.start(2000);
        if (loop.exec() != 0)
            return false;
        const auto ms = [](qint64 ns) { return double(ns) / 1e6; };
        into.total.push_back(ms(marks.done));
        into.model.push_back(ms(marks.model));
        into.polish.push_back(ms(marks.sync - marks.model));
        into.sync.push_back(ms(marks.render - marks.sync));
        into.render.push_back(ms(marks.swap - marks.render));
        into.swap.push_back(ms(marks.done - marks.swap));
        return true;
    }

private:
    struct Marks
    {
        qint64 model = 0, sync = 0, render = 0, swap = 0, done = 0;
    };
    QQuickWindow &window;
    QElapsedTimer clock;
    QEventLoop loop;
    Marks marks;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int sessions = argc > 1 ? std::max(20, atoi(argv[1])) : 300;
    // "typing" as the second argument measures only the keystrokes (for profiling).
    const bool typingOnly = argc > 2 && QByteArray(argv[2]) == "typing";

    PanelWorld w;
    // The real animation clock: frames come as they would in use.
    w.driver.uninstall();
    QStringList apps { QStringLiteral("Editor"), QStringLiteral("Mail"), QStringLiteral("Browser"),
        QStringLiteral("Terminal"), QStringLiteral("Files") };
    for (int a = 0; a < 10; ++a) {
        QStringList titles;
        for (int i = 0; i < 5; ++i)
            titles.append(QStringLiteral("%1 window %2 — project %3").arg(apps[a % 5]).arg(i + 1).arg(a));
        w.h.addApp(apps[a % 5] + QString::number(a), titles, 40 + 20 * a);
    }
    w.start();
    // Capture every window's thumbnail now (the simulated capture runs in virtual time).
    w.h.model->shared().refreshWindows(true);
    for (int i = 0; i < 20; ++i) {
        w.h.advance(500);
        w.h.settle();
    }
    std::printf("windows %lld, thumbnails %lld\n", qlonglong(w.h.model->shared().windows().size()),
        qlonglong(w.h.model->shared().thumbnails().size()));

    QuorOverlayPanel &panel = w.hud().panel();
    FrameClock frames(panel);
    StudioSwitcher &switcher = w.h.model->switcher();

    Phases opening, typing;
    int failures = 0;
    const std::pair<SwitcherAppearanceStyle, const char *> layouts[]
        = { { SwitcherAppearanceStyle::thumbnailGrid, "grid" }, { SwitcherAppearanceStyle::titleStrip, "strip" },
              { SwitcherAppearanceStyle::compactList, "list" }, { SwitcherAppearanceStyle::iconDock, "iconDock" } };
    for (const auto &[style, label] : layouts) {
        if (typingOnly)
            break;
        w.h.model->services().updateConfig([&](SwivraConfig &config) { config.appearanceStyle = style; });
        Phases perLayout;
        for (int i = 0; i < sessions; ++i) {
            bench::drainEvents(40);
            if (!frames.measure([&] { switcher.openSwitcher(true, 1); }, perLayout))
                ++failures;
            bench::drainEvents(160);
            switcher.cancelSwitcher();
        }
        report(qPrintable(QStringLiteral("open → first frame, %1").arg(QLatin1String(label))), perLayout);
        for (size_t k = 0; k < perLayout.total.size(); ++k) {
            opening.total.push_back(perLayout.total[k]);
            opening.model.push_back(perLayout.model[k]);
            opening.polish.push_back(perLayout.polish[k]);
            opening.sync.push_back(perLayout.sync[k]);
            opening.render.push_back(perLayout.render[k]);
            opening.swap.push_back(perLayout.swap[k]);
        }
    }
    if (!typingOnly)
        report("open → first frame, all layouts", opening);

    // Typing: a browsing session, one character at a time through a 12-character query.
    w.h.model->services().updateConfig(
        [](SwivraConfig &config) { config.appearanceStyle = SwitcherAppearanceStyle::thumbnailGrid; });
    const QString query = QStringLiteral("editor wind");
    for (int round = 0; round < std::max(1, sessions / 10); ++round) {
        bench::drainEvents(40);
        switcher.openSwitcher(false, 0);
        bench::drainEvents(160);
        for (int n = 1; n <= query.size(); ++n) {
            if (!frames.measure([&] { switcher.setSwitcherSearchQuery(query.left(n)); }, typing))
                ++failures;
            bench::drainEvents(40);
        }
        switcher.cancelSwitcher();
    }
    report("keystroke → re-filtered frame (grid)", typing);

    std::printf("resident memory with the HUD shown and %lld thumbnails: %.1f MB\n",
        qlonglong(w.h.model->shared().thumbnails().size()), double(bench::residentKilobytes()) / 1024.0);
    if (failures)
        std::printf("%d changes produced no frame within 2 s\n", failures);
    return failures ? 1 : 0;
}

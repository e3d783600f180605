/*
 * Drives the simulated desktop through a fixed timeline of key and pointer events and saves a
 * screen grab after each one. start schedules step 0. Each runStep performs its action, schedules
 * its snapshot 250 ms later, then schedules the next step after that step's own delay. After the
 * last step it waits the period and begins again at step 0. Every timer uses this object as its
 * context, so destroying the tour stops it.
 */
#include "app/platform/SimDemoTour.h"

#include "backends/sim/SimDesktop.h"
#include "platform/KeyCodes.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace swivra {

namespace {

// The tour: each step waits its delay after the one before.
constexpr int stepCount = 6;

} // namespace

SimDemoTour::SimDemoTour(std::shared_ptr<SimDesktop> desktop, QString folder, QObject *parent)
    : QObject(parent)
    , desktop(std::move(desktop))
    , folder(folder == QLatin1String("-") ? QString() : std::move(folder))
{ }

void SimDemoTour::start(int firstDelayMs, int period)
{
    periodMs = period;
    // The mkpath result is not checked; a folder that cannot be made only shows up as saves that
    // print nothing.
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    QTimer::singleShot(firstDelayMs, this, [this] { runStep(0); });
}

void SimDemoTour::runStep(int index)
{
    // Each afterMs counts from the previous step's start, so the steps run at 0, 900, 1800, 2700,
    // 3900 and 4800 ms; with the default 9000 ms period, the next loop starts at 13800 ms.
    static const Step steps[stepCount] = {
        { 0, "hud-open", &SimDemoTour::holdOptionAndTab },
        { 900, "hud-step", &SimDemoTour::pressTab },
        { 900, "hud-committed", &SimDemoTour::releaseOption },
        { 900, "dock-hover", &SimDemoTour::hoverDockIcon },
        // The hover delay and the strip's fade run before the picture.
        { 1200, "dock-preview", nullptr },
        { 900, "dock-left", &SimDemoTour::leaveDock },
    };
    const Step &step = steps[index];
    if (step.action)
        (this->*step.action)();
    // Let the panels paint before the picture.
    QTimer::singleShot(250, this, [this, name = step.name] { snapshot(name); });
    const int next = index + 1;
    if (next < stepCount)
        QTimer::singleShot(steps[next].afterMs, this, [this, next] { runStep(next); });
    else if (periodMs > 0)
        QTimer::singleShot(periodMs, this, [this] { runStep(0); });
}

void SimDemoTour::holdOptionAndTab()
{
    desktop->setModifierFlags(ModifierFlag::option);
    desktop->pressKey(KeyCodes::tab);
}

void SimDemoTour::pressTab()
{
    desktop->pressKey(KeyCodes::tab);
}

void SimDemoTour::releaseOption()
{
    desktop->setModifierFlags({});
}

void SimDemoTour::hoverDockIcon()
{
    // The third icon of the Dock (an application with windows in the sample desktop).
    if (const std::optional<QRectF> icon = desktop->dockItemFrame(2))
        desktop->movePointer(icon->center());
}

void SimDemoTour::leaveDock()
{
    desktop->movePointer(QPointF(700, 600));
}

void SimDemoTour::snapshot(const char *name)
{
    if (folder.isEmpty())
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The counter rises only when a grab will be tried and carries on across loops, so file names
    // never repeat within a run.
    ++shots;
    const QString path = QDir(folder).filePath(
        QStringLiteral("%1-%2.png").arg(shots, 2, 10, QLatin1Char('0')).arg(QLatin1String(name)));
    // Window id 0 grabs the whole screen. The path is printed only on success, and stdout is
    // flushed so the line appears at once even when piped.
    if (screen->grabWindow(0).save(path))
        std::printf("swivra demo: %s\n", qPrintable(path));
    std::fflush(stdout);
}

} // namespace swivra

#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace swivra {

class SimDesktop;

// A guided tour of the application on the simulated desktop, for demos with no real desktop
// behind them: it holds Option and presses Tab (the HUD opens), steps once more, releases Option
// (the chosen window comes forward), then rests the pointer on a Dock icon (the preview strip
// opens) and moves it away; again every `period`. After each step it saves a picture of the
// display to `folder` (NN-step.png) when a folder is given, and says so on standard output.
// A period of 0 runs the tour once.
class SimDemoTour final : public QObject
{
    Q_OBJECT

public:
    // The environment variable that asks for the tour; its value is the screenshot folder ("-"
    // for none).
    static inline const char *const environmentVariable = "SWIVRA_SIM_DEMO";

    SimDemoTour(std::shared_ptr<SimDesktop> desktop, QString folder, QObject *parent = nullptr);

    void start(int firstDelayMs = 2000, int periodMs = 9000);

private:
    struct Step
    {
        int afterMs;
        const char *name;
        // Absent: the step only takes its picture.
        void (SimDemoTour::*action)();
    };
    void runStep(int index);
    void holdOptionAndTab();
    void pressTab();
    void releaseOption();
    void hoverDockIcon();
    void leaveDock();
    void snapshot(const char *name);

    std::shared_ptr<SimDesktop> desktop;
    QString folder;
    int periodMs = 9000;
    int shots = 0;
};

} // namespace swivra

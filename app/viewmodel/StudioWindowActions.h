#pragma once

#include "app/viewmodel/StudioContext.h"
#include "core/model/TabWindowItem.h"

#include <QObject>
#include <functional>

namespace swivra {

// Actions on windows and applications, for every surface (the HUD, the Dock preview strip, the
// explorer, the menu bar): each edits the shown lists at once where the outcome is known, tells
// the user with a toast, and schedules a refresh a fraction of a second later so that the lists
// converge on what the platform reports.
//
// Main thread only.
class StudioWindowActions final : public QObject
{
    Q_OBJECT

public:
    StudioWindowActions(StudioContext &context, QObject *parent);

    void focusWindow(const TabWindowItem &item);
    void minimizeWindow(const TabWindowItem &item);
    void closeWindow(const TabWindowItem &item);
    Q_INVOKABLE void hideApp(qint32 pid, const QString &appName);
    Q_INVOKABLE void quitApp(qint32 pid, const QString &appName);

private:
    enum class DelayedRefresh { focus, hide, minimize, close, quit };

    void scheduleDelayedRefresh(DelayedRefresh kind);
    void removeFromLists(const std::function<bool(const TabWindowItem &)> &isGone);
    QString t(const QString &en, const QString &tr) const;
    void showToast(const QString &message, bool isError);

    StudioContext &context;
};

} // namespace swivra

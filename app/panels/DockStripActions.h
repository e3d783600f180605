#pragma once

#include "app/viewmodel/StudioOverlayParts.h"

#include <QObject>
#include <QString>

namespace swivra {

// What the Dock strip shows of the hovered application and what its controls do, by position in
// the preview list. Main thread only.
class DockStripActions final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY targetChanged)
    Q_PROPERTY(QString targetAppName READ targetAppName NOTIFY targetChanged)
    Q_PROPERTY(qint64 targetPid READ targetPid NOTIFY targetChanged)

public:
    DockStripActions(const DockPreviewOverlayParts &parts, QObject *parent = nullptr);

    bool hasTarget() const;
    QString targetAppName() const;
    qint64 targetPid() const;

    // Closes the strip, then focuses the window at `index`.
    Q_INVOKABLE void activate(int index);
    Q_INVOKABLE void minimize(int index);
    Q_INVOKABLE void close(int index);
    // Hides the hovered application and closes the strip.
    Q_INVOKABLE void hideApp();
    // Quits the hovered application; the strip stays until the hover ends.
    Q_INVOKABLE void quitApp();
    // The pointer left the strip.
    Q_INVOKABLE void pointerExited();

Q_SIGNALS:
    void targetChanged();

private:
    DockPreviewOverlayParts parts;
};

} // namespace swivra

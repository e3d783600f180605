#pragma once

#include "app/viewmodel/StudioOverlayParts.h"

#include <QObject>

namespace swivra {

// What the HUD's controls do, by position in the session list: the view hands over a position,
// the session part and the window actions do the work in the order the HUD promises (a window is
// activated by ending the session's visuals first, then focusing it). Main thread only.
class SwitcherPanelActions final : public QObject
{
    Q_OBJECT

public:
    SwitcherPanelActions(const SwitcherOverlayParts &parts, QObject *parent = nullptr);

    // Ends the session's visuals, then focuses the window at `index`.
    Q_INVOKABLE void activate(int index);
    Q_INVOKABLE void minimize(int index);
    Q_INVOKABLE void close(int index);
    // Empties the filter and rebuilds the list without keeping the selection.
    Q_INVOKABLE void clearQuery();

private:
    SwitcherOverlayParts parts;
};

} // namespace swivra

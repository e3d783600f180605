/*
 * Answers the simulated privacy checks from the desktop's current grant flags, under its lock.
 */
#include "backends/sim/SimPermissions.h"

#include "backends/sim/SimDesktop.h"

namespace swivra {

SimPermissions::SimPermissions(SimDesktop &desktop)
    : desktop(desktop)
{ }

bool SimPermissions::isAccessibilityTrusted(bool prompt)
{
    QMutexLocker locker(&desktop.lock);
    // A prompt is counted only when one is asked for while access is not granted; the answer is
    // still the grant as it stands now.
    if (prompt && !desktop.accessibilityGranted)
        ++desktop.accessibilityPrompts;
    return desktop.accessibilityGranted;
}

bool SimPermissions::preflightScreenCapture()
{
    QMutexLocker locker(&desktop.lock);
    return desktop.screenRecordingGranted;
}

} // namespace swivra

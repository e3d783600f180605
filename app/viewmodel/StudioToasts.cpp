/*
 * Shows one toast at a time: each call sets the text and error flag and restarts a timer that
 * later clears only the text.
 */
#include "app/viewmodel/StudioToasts.h"

#include "app/viewmodel/StudioPropertyAssign.h"

namespace swivra {

StudioToasts::StudioToasts(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , scheduler(scheduler)
{ }

void StudioToasts::showToast(const QString &message, bool isError)
{
    QUOR_ASSERT_MAIN_THREAD();
    studioAssign(this, toastText, std::optional<QString>(message), &StudioToasts::toastMessageChanged);
    studioAssign(this, toastError, isError, &StudioToasts::toastIsErrorChanged);
    // When the timer fires, the error flag keeps its last value.
    toastTask.startAfter(scheduler, toastDuration, [this] {
        toastText.reset();
        Q_EMIT toastMessageChanged();
    });
}

QVariant StudioToasts::toastMessageVariant() const
{
    return toastText ? QVariant(*toastText) : QVariant();
}

} // namespace swivra

#pragma once

#include "core/async/TaskSlot.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <chrono>
#include <optional>

namespace swivra {

class Scheduler;

// The toast: one transient message at a time, shown 2.6 seconds and replaced by a newer one,
// errors flagged for red styling. Main thread only.
class StudioToasts final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant toastMessage READ toastMessageVariant NOTIFY toastMessageChanged)
    Q_PROPERTY(bool toastIsError READ toastIsError NOTIFY toastIsErrorChanged)

public:
    static constexpr std::chrono::milliseconds toastDuration { 2600 };

    StudioToasts(Scheduler &scheduler, QObject *parent);

    std::optional<QString> toastMessage() const { return toastText; }
    bool toastIsError() const { return toastError; }

    // Shows `message` for the full duration from now, replacing any toast shown.
    void showToast(const QString &message, bool isError);

Q_SIGNALS:
    void toastMessageChanged();
    void toastIsErrorChanged();

private:
    QVariant toastMessageVariant() const;

    Scheduler &scheduler;
    std::optional<QString> toastText;
    bool toastError = false;
    TaskSlot toastTask;
};

} // namespace swivra

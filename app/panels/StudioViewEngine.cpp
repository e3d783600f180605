#include "app/panels/StudioViewEngine.h"

#include "app/viewmodel/StudioShared.h"
#include "app/views/QuorViewEngine.h"

#include <QPointer>

namespace swivra {

void prepareStudioViewEngine(QQmlEngine &engine, const StudioShared &shared)
{
    // The engine may outlive the view model by a moment at shutdown: an image asked for then is
    // simply not there.
    QPointer<const StudioShared> holder(&shared);
    prepareViewEngine(engine,
        { [holder](const QString &windowID) { return holder ? holder->thumbnails().value(windowID) : QImage(); },
            [holder](const QString &pid) {
                bool ok = false;
                const qint32 value = pid.toInt(&ok);
                return holder && ok ? holder->iconOfProcess(value) : QImage();
            } });
}

} // namespace swivra

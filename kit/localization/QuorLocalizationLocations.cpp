/*
 * Collects this system's pack folders from Qt's standard locations, the executable's folder and a
 * path fixed when the kit is compiled.
 */
#include "kit/localization/QuorLocalizationLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace swivra {

QuorLocalizationLocations QuorLocalizationLocations::platform()
{
    QuorLocalizationLocations locations;
    locations.applicationSupportDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Falls back to the XDG default when Qt reports no writable data folder.
    if (locations.applicationSupportDirectory.isEmpty())
        locations.applicationSupportDirectory = QDir::homePath() + u"/.local/share";
    // The application directory is only known once the application object exists.
    if (QCoreApplication::instance())
        locations.resourceDirectory
            = QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../share/swivra/Localizations");
    // The resource folder above sits beside the binary: an executable in /opt/app/bin gives
    // /opt/app/share/swivra/Localizations once cleanPath removes the "..".
    locations.developmentDirectory = QStringLiteral(SWIVRA_KIT_SOURCE_DIR "/Resources/Localizations");
    return locations;
}

} // namespace swivra

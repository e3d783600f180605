#pragma once

#include <QString>

namespace swivra {

// The fixed folders a translation store searches for packs (its registered folders come first).
// Absolute local paths; an empty path means the folder does not exist on this system.
struct QuorLocalizationLocations
{
    // The user's application-support folder (on Linux the XDG data home); the packs live in
    // "Calderra/Localizations" and "Calderra/Localizations/Custom" below it.
    QString applicationSupportDirectory;
    // The installed application's own "Localizations" folder.
    QString resourceDirectory;
    // "Resources/Localizations" of the kit's source tree, for running from a checkout.
    QString developmentDirectory;

    // This system's folders. Read on every call, since the application object and the standard
    // locations may appear after the store.
    static QuorLocalizationLocations platform();

    bool operator==(const QuorLocalizationLocations &) const = default;
};

} // namespace swivra

#pragma once

class QQmlEngine;

namespace swivra {

class StudioShared;

// Prepares the one engine of the application's views over the view model's shared part: the
// thumbnails by window id and the application icons by process id come from there.
void prepareStudioViewEngine(QQmlEngine &engine, const StudioShared &shared);

} // namespace swivra

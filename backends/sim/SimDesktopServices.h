#pragma once

#include "platform/DesktopServices.h"

namespace swivra {

class SimDesktop;

// The simulated URL handlers and file manager: requests are recorded for tests to read.
class SimDesktopServices final : public DesktopServices
{
public:
    explicit SimDesktopServices(SimDesktop &desktop);

    // True for a valid URL whose scheme some application handles (SimDesktop::setOpenableURLSchemes).
    bool openURL(const QUrl &url) override;
    // True for an absolute path that exists.
    bool revealInFileManager(const QString &path) override;

private:
    SimDesktop &desktop;
};

} // namespace swivra

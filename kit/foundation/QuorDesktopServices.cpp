/*
 * Provides process-wide desktop services through a QuorInstalledPort, with
 * UnavailableDesktopServices in place until something is installed; shared() and install() forward
 * to it.
 */
#include "kit/foundation/QuorDesktopServices.h"

#include "kit/foundation/QuorInstalledPort.h"

namespace {

class UnavailableDesktopServices final : public DesktopServices
{
public:
    bool openURL(const QUrl &) override { return false; }
    bool revealInFileManager(const QString &) override { return false; }
};

using Installed = QuorInstalledPort<DesktopServices, UnavailableDesktopServices>;

} // namespace

namespace QuorDesktopServices {

std::shared_ptr<DesktopServices> shared()
{
    return Installed::shared();
}

std::shared_ptr<DesktopServices> install(std::shared_ptr<DesktopServices> services)
{
    return Installed::install(std::move(services));
}

} // namespace QuorDesktopServices

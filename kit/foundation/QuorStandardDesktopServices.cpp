/*
 * Keeps the process-wide desktop services in one function-local QuorInstalledPort, made on first
 * use, with RefusingDesktopServices in place until install() hands in a real port.
 */
#include "kit/foundation/QuorStandardDesktopServices.h"

#include "kit/foundation/QuorInstalledPort.h"

namespace swivra {

namespace {

class RefusingDesktopServices final : public DesktopServices
{
public:
    bool openURL(const QUrl &) override { return false; }
    bool revealInFileManager(const QString &) override { return false; }
};

QuorInstalledPort<DesktopServices, RefusingDesktopServices> &slot()
{
    static QuorInstalledPort<DesktopServices, RefusingDesktopServices> installed;
    return installed;
}

} // namespace

namespace QuorStandardDesktopServices {

DesktopServices &get()
{
    // The reference stays valid only until the next install() replaces the port.
    return slot().get();
}

std::shared_ptr<DesktopServices> shared()
{
    return slot().shared();
}

std::shared_ptr<DesktopServices> install(std::shared_ptr<DesktopServices> services)
{
    return slot().install(std::move(services));
}

} // namespace QuorStandardDesktopServices

} // namespace swivra

/*
 * Holds one process-wide pasteboard slot; get, shared and install all forward to the same
 * QuorInstalledPort, whose fallback type is EmptyPasteboard.
 */
#include "kit/foundation/QuorStandardPasteboard.h"

#include "kit/foundation/QuorInstalledPort.h"

namespace swivra {

namespace {

// Reads always yield nothing and writes are discarded.
class EmptyPasteboard final : public Pasteboard
{
public:
    std::optional<QString> string() const override { return std::nullopt; }
    void setString(const QString &) override { }
    std::optional<QByteArray> data(const QString &) const override { return std::nullopt; }
    std::optional<QImage> image() const override { return std::nullopt; }
};

QuorInstalledPort<Pasteboard, EmptyPasteboard> &slot()
{
    // A function-local static, so the slot is built on first use by whichever entry point comes
    // first, and C++ makes that initialisation thread-safe.
    static QuorInstalledPort<Pasteboard, EmptyPasteboard> installed;
    return installed;
}

} // namespace

namespace QuorStandardPasteboard {

Pasteboard &get()
{
    return slot().get();
}

std::shared_ptr<Pasteboard> shared()
{
    return slot().shared();
}

std::shared_ptr<Pasteboard> install(std::shared_ptr<Pasteboard> pasteboard)
{
    return slot().install(std::move(pasteboard));
}

} // namespace QuorStandardPasteboard

} // namespace swivra

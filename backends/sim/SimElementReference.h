#pragma once

#include "platform/AccessibilityElement.h"

#include <QHashFunctions>
#include <atomic>
#include <chrono>

namespace swivra {

// The simulated desktop's reference to one element of its accessibility tree. It names the
// element by what it stands for, not by a pointer, so a handle to a window that closed simply
// stops answering; the messaging time-out belongs to the handle and its copies.
class SimElementReference final : public AccessibilityElement::Reference
{
public:
    enum class Kind { systemWide, application, window, closeButton, dockList, dockItem, dockBadge };

    SimElementReference(quint64 desktopSerial, Kind kind, qint32 pid, quint64 object)
        : desktopSerial(desktopSerial)
        , kind(kind)
        , pid(pid)
        , object(object)
    { }

    bool isSameElement(const Reference &other) const override
    {
        const auto &that = static_cast<const SimElementReference &>(other);
        return desktopSerial == that.desktopSerial && kind == that.kind && pid == that.pid && object == that.object;
    }
    size_t hashValue() const override { return qHashMulti(0, desktopSerial, int(kind), pid, object); }

    // Zero: none of its own.
    std::chrono::milliseconds timeout() const { return std::chrono::milliseconds(timeoutMs.load()); }
    void setTimeout(std::chrono::milliseconds value) const { timeoutMs = value.count(); }

    static AccessibilityElement make(quint64 desktopSerial, Kind kind, qint32 pid, quint64 object = 0)
    {
        return AccessibilityElement(std::make_shared<SimElementReference>(desktopSerial, kind, pid, object));
    }

    const quint64 desktopSerial;
    const Kind kind;
    // The application it belongs to (0 for the system-wide element).
    const qint32 pid;
    // The window number, or the Dock item's index.
    const quint64 object;

private:
    mutable std::atomic<qint64> timeoutMs { 0 };
};

} // namespace swivra

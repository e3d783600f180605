#pragma once

#include "platform/HotkeyHost.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QtGlobal>
#include <optional>

namespace swivra {

// A global shortcut: a virtual key code and a Carbon-layout modifier mask (HotkeyHost's bits).
struct QuorHotkeyDescriptor
{
    quint32 keyCode = 0;
    quint32 carbonModifiers = 0;

    // Command + Shift and Command + Option.
    static constexpr quint32 cmdShiftFlag = HotkeyHost::commandModifier | HotkeyHost::shiftModifier;
    static constexpr quint32 cmdOptionFlag = HotkeyHost::commandModifier | HotkeyHost::optionModifier;

    friend bool operator==(const QuorHotkeyDescriptor &, const QuorHotkeyDescriptor &) = default;
};

size_t qHash(const QuorHotkeyDescriptor &descriptor, size_t seed = 0) noexcept;

// JSON: {"keyCode": …, "carbonModifiers": …}. Decoding needs both keys, each an integer that fits
// in an unsigned 32-bit value; anything else is absent.
QJsonObject toJson(const QuorHotkeyDescriptor &descriptor);
std::optional<QuorHotkeyDescriptor> quorHotkeyDescriptorFromJson(const QJsonValue &json);

} // namespace swivra

#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace swivra {

// The screen edge that carries the Dock.
enum class DockEdge {
    bottom,
    left,
    right,
};

const std::array<DockEdge, 3> &allDockEdges();

QString rawValue(DockEdge edge);
std::optional<DockEdge> dockEdgeFromRawValue(QStringView raw);

// Hashed by its raw value, like its coding.
size_t qHash(DockEdge edge, size_t seed = 0) noexcept;

QJsonValue toJson(DockEdge edge);
std::optional<DockEdge> dockEdgeFromJson(const QJsonValue &value);

} // namespace swivra

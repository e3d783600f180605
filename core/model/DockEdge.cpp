/*
 * Converts Dock edges to and from their raw strings and JSON, and hashes each edge through its raw
 * string.
 */
#include "core/model/DockEdge.h"

#include "kit/foundation/QuorRawValue.h"

#include <QHashFunctions>

namespace swivra {

const std::array<DockEdge, 3> &allDockEdges()
{
    static constexpr std::array<DockEdge, 3> cases { DockEdge::bottom, DockEdge::left, DockEdge::right };
    return cases;
}

QString rawValue(DockEdge edge)
{
    switch (edge) {
    case DockEdge::bottom:
        return QStringLiteral("bottom");
    case DockEdge::left:
        return QStringLiteral("left");
    case DockEdge::right:
        return QStringLiteral("right");
    }
    // Reached only for a value that is none of the three cases, which then gets an empty string.
    return {};
}

std::optional<DockEdge> dockEdgeFromRawValue(QStringView raw)
{
    return quorCaseFromRawValue<DockEdge>(allDockEdges(), raw);
}

size_t qHash(DockEdge edge, size_t seed) noexcept
{
    return qHash(rawValue(edge), seed);
}

QJsonValue toJson(DockEdge edge)
{
    return rawValue(edge);
}

std::optional<DockEdge> dockEdgeFromJson(const QJsonValue &value)
{
    // A JSON value that is not a string, such as a number, decodes to nothing rather than being
    // converted.
    if (!value.isString())
        return std::nullopt;
    return dockEdgeFromRawValue(value.toString());
}

} // namespace swivra

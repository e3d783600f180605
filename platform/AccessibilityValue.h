#pragma once

#include "platform/AccessibilityElement.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <optional>
#include <variant>

namespace swivra {

// The value of an accessibility attribute, typed. Points and rectangles are in points, global
// coordinates with the origin at the top-left corner of the primary display and y growing
// downward (the space of window frames: "AXPosition" is a window's top-left corner there).
// A number holds integers and fractions alike (integers exactly up to 2^53).
//
// Each accessor answers the value only when it holds that kind, absent otherwise; no accessor
// converts between kinds (a number is not a boolean here, a string is not a URL): that is the
// consumer's choice.
class AccessibilityValue
{
public:
    enum class Kind { absent, string, boolean, number, point, size, rect, element, elementList, url };

    AccessibilityValue() = default;
    AccessibilityValue(QString value)
        : data(std::move(value))
    { }
    AccessibilityValue(bool value)
        : data(value)
    { }
    AccessibilityValue(double value)
        : data(value)
    { }
    AccessibilityValue(QPointF value)
        : data(value)
    { }
    AccessibilityValue(QSizeF value)
        : data(value)
    { }
    AccessibilityValue(QRectF value)
        : data(value)
    { }
    AccessibilityValue(AccessibilityElement value)
        : data(std::move(value))
    { }
    AccessibilityValue(QList<AccessibilityElement> value)
        : data(std::move(value))
    { }
    AccessibilityValue(QUrl value)
        : data(std::move(value))
    { }
    // Without these a string literal would pick the bool constructor and an int the ambiguous path.
    AccessibilityValue(const char *) = delete;
    AccessibilityValue(int value)
        : data(double(value))
    { }

    Kind kind() const { return Kind(data.index()); }
    bool isAbsent() const { return kind() == Kind::absent; }

    std::optional<QString> string() const { return get<QString>(); }
    std::optional<bool> boolean() const { return get<bool>(); }
    std::optional<double> number() const { return get<double>(); }
    std::optional<QPointF> point() const { return get<QPointF>(); }
    std::optional<QSizeF> size() const { return get<QSizeF>(); }
    std::optional<QRectF> rect() const { return get<QRectF>(); }
    std::optional<AccessibilityElement> element() const { return get<AccessibilityElement>(); }
    std::optional<QList<AccessibilityElement>> elementList() const { return get<QList<AccessibilityElement>>(); }
    std::optional<QUrl> url() const { return get<QUrl>(); }

    friend bool operator==(const AccessibilityValue &, const AccessibilityValue &) = default;

private:
    template<typename T> std::optional<T> get() const
    {
        if (const T *value = std::get_if<T>(&data))
            return *value;
        return std::nullopt;
    }

    // The order of the alternatives is the order of Kind.
    std::variant<std::monostate, QString, bool, double, QPointF, QSizeF, QRectF, AccessibilityElement,
        QList<AccessibilityElement>, QUrl>
        data;
};

} // namespace swivra

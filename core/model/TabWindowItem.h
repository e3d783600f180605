#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QRectF>
#include <QString>
#include <optional>

namespace swivra {

// The stored fields of a TabWindowItem, in their order; what the item's constructor takes, so a
// call names the fields it sets: TabWindowItem({.windowNumber = 4711, .pid = 300, .title = t}).
struct TabWindowItemFields
{
    // Identity within the system; left empty, the constructor forms it (see TabWindowItem).
    QString id;
    // The window server's window number; 0 when the window is known only to the accessibility tree.
    quint32 windowNumber = 0;
    qint32 pid = 0;
    // The owning application's localized name (its bundle identifier when it has none).
    QString appName;
    // May be empty.
    QString bundleID;
    // As reported; may be empty.
    QString title;
    // Global display coordinates, origin at the top-left corner of the primary display, y growing
    // downward. A window with no reported frame has the zero rectangle.
    QRectF bounds;
    bool isMinimized = false;
    // The owning application is hidden.
    bool isHidden = false;
    // The owning application was frontmost when the list was built.
    bool isActiveApp = false;
    // The display containing the window's centre, in the platform's screen order; 0 when none does.
    int screenIndex = 0;
    // Recency rank, smaller is more recent; after ordering, the position in the ordered list.
    int lastFocusedOrder = 0;
    // Index in the application's accessibility window list; absent for windows known only to the
    // window server.
    std::optional<int> axWindowIndex;
};

// One window as the system sees it: a plain value, copied, compared and hashed freely.
//
// Identity: a given non-empty id is kept; otherwise a window with a window number is
// "cg-<windowNumber>", and one known only to the accessibility tree is
// "ax-<pid>-<axWindowIndex or 0>-<hash of title>". The last form is not stable across Qt versions.
struct TabWindowItem : TabWindowItemFields
{
    explicit TabWindowItem(TabWindowItemFields fields = {});

    // The id the identity rule forms for these fields, ignoring any id they carry.
    static QString formedID(const TabWindowItemFields &fields);

    // The title without surrounding white space, or the application name when nothing is left.
    QString displayTitle() const;
    // "1440×900" from the rounded size, or "—" when either side rounds below 1.
    QString sizeSummary() const;
    // Width over height clamped to 0.75…2.4, or 1.6 when either side is 10 points or less.
    double aspectRatio() const;
    // A copy with lastFocusedOrder replaced.
    TabWindowItem withFocusOrder(int order) const;

    // Compares all thirteen fields, the bounds exactly.
    friend bool operator==(const TabWindowItem &a, const TabWindowItem &b) noexcept;
};

// Feeds every field in order; bounds as its four components rounded to the nearest integer,
// axWindowIndex as a presence flag (0 or 1) followed by the value when present.
size_t qHash(const TabWindowItem &item, size_t seed = 0) noexcept;

// Keys are the field names; bounds is [[x, y], [width, height]]; axWindowIndex is left out when
// absent. Decoding requires every other key with its type (integers must be whole numbers in
// range) and yields nothing for any other document.
QJsonObject toJson(const TabWindowItem &item);
std::optional<TabWindowItem> tabWindowItemFromJson(const QJsonValue &value);

} // namespace swivra

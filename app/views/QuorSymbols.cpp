#include "QuorSymbols.h"

namespace swivra {

const QStringList &QuorSymbols::names()
{
    // Built once; initialising a function-local static is thread-safe. The order only sets the
    // order of names().
    static const QStringList all {
        QStringLiteral("app.badge.checkmark"),
        QStringLiteral("arrow.clockwise"),
        QStringLiteral("arrow.down.right.and.arrow.up.left"),
        QStringLiteral("arrow.up.left.and.arrow.down.right"),
        QStringLiteral("bubble.left.and.bubble.right.fill"),
        QStringLiteral("camera.viewfinder"),
        QStringLiteral("clock"),
        QStringLiteral("checkmark.circle.fill"),
        QStringLiteral("display"),
        QStringLiteral("doc.text"),
        QStringLiteral("dock.rectangle"),
        QStringLiteral("exclamationmark.triangle.fill"),
        QStringLiteral("eye.slash"),
        QStringLiteral("globe"),
        QStringLiteral("ladybug.fill"),
        QStringLiteral("lightbulb.fill"),
        QStringLiteral("list.bullet"),
        QStringLiteral("macwindow"),
        QStringLiteral("magnifyingglass"),
        QStringLiteral("minus"),
        QStringLiteral("play.fill"),
        QStringLiteral("power"),
        QStringLiteral("rectangle.split.3x1"),
        QStringLiteral("rectangle.stack"),
        QStringLiteral("rectangle.stack.fill"),
        QStringLiteral("sparkles"),
        QStringLiteral("square.grid.2x2"),
        QStringLiteral("tag"),
        QStringLiteral("xmark"),
        QStringLiteral("xmark.circle.fill"),
    };
    return all;
}

bool QuorSymbols::contains(const QString &name)
{
    // A linear, case-sensitive search for an exact match.
    return names().contains(name);
}

QString QuorSymbols::resourcePath(const QString &name)
{
    if (!contains(name))
        return {};
    return QStringLiteral(":/qt/qml/Swivra/symbols/") + name + QStringLiteral(".svg");
}

QUrl QuorSymbols::url(const QString &name) const
{
    if (!contains(name))
        return {};
    // resourcePath starts with ':', so this yields "qrc:/qt/qml/Swivra/symbols/<name>.svg".
    return QUrl(QStringLiteral("qrc") + resourcePath(name));
}

QUrl QuorSymbols::tinted(const QString &name, const QColor &color) const
{
    if (!contains(name))
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(QStringLiteral("symbol"));
    url.setPath(QLatin1Char('/') + name);
    // name(HexArgb) gives "#AARRGGBB". The '#' is dropped and written as "%23", so it is not read
    // as a fragment. Opaque red becomes "color=%23FFFF0000", which requestImage decodes back to
    // "#FFFF0000".
    url.setQuery(QStringLiteral("color=%23") + color.name(QColor::HexArgb).mid(1).toUpper());
    return url;
}

} // namespace swivra

#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace swivra {

// The application's symbol set: one SVG per symbol name, drawn in white with black marking the
// parts that stay see-through, so that one file serves every tint (see QuorSymbolImageProvider).
class QuorSymbols : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Symbols)
    QML_SINGLETON

public:
    using QObject::QObject;

    static const QStringList &names();
    static bool contains(const QString &name);
    // ":/qt/qml/Swivra/symbols/<name>.svg"; empty for an unknown name.
    static QString resourcePath(const QString &name);

    Q_INVOKABLE bool has(const QString &name) const { return contains(name); }
    // The SVG itself (white on clear): qrc:/qt/qml/Swivra/symbols/<name>.svg; empty when unknown.
    Q_INVOKABLE QUrl url(const QString &name) const;
    // The symbol drawn in `color`: image://symbol/<name>?color=%23AARRGGBB; empty when unknown.
    Q_INVOKABLE QUrl tinted(const QString &name, const QColor &color) const;
};

} // namespace swivra

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace swivra {

// The kit's bilingual text resolution for views: Texts.text("Close (W)", "Kapat (W)", language).
class QuorTexts : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Texts)
    QML_SINGLETON

public:
    using QObject::QObject;

    // `language` is a language code ("en", "tr", "pt-BR"); an unknown code resolves as English.
    Q_INVOKABLE QString text(const QString &en, const QString &tr, const QString &language) const;
    // `text` in capitals by the rules of `language` (Turkish "i" becomes "İ").
    Q_INVOKABLE QString upperCased(const QString &text, const QString &language) const;
};

} // namespace swivra

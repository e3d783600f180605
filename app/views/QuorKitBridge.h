#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace swivra {

class QuorLanguagePickerState;

// What the kit's small views read and do: the application's version, the languages with the
// system choice, and the web feedback page. Kit.versionTag, Kit.languages(), Kit.chooseLanguage("de").
class QuorKitBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Kit)
    QML_SINGLETON
    Q_PROPERTY(QString versionTag READ versionTag CONSTANT)
    Q_PROPERTY(QString versionDetailed READ versionDetailed CONSTANT)
    Q_PROPERTY(bool isFollowingSystem READ isFollowingSystem NOTIFY languageChoiceChanged)
    Q_PROPERTY(QString currentLanguage READ currentLanguage NOTIFY languageChoiceChanged)

public:
    explicit QuorKitBridge(QObject *parent = nullptr);

    QString versionTag() const;
    QString versionDetailed() const;
    bool isFollowingSystem() const;
    QString currentLanguage() const;

    // Every language sorted by English name: { code, displayName, shortCode }.
    Q_INVOKABLE QVariantList languages() const;
    // "System Language (Deutsch)" in `language`.
    Q_INVOKABLE QString systemItemTitle(const QString &language) const;
    // The code the system choice resolves to now.
    Q_INVOKABLE QString systemLanguage() const;
    Q_INVOKABLE QString shortCodeOf(const QString &code) const;
    // The pickers' two choices (QuorLanguagePickerState's rules). `setter`, when it is a function,
    // is called with the code of the language the interface shows now; after the system item it
    // runs with persistence suppressed, so an owner that applies the language keeps "system" stored.
    // Stores the explicit choice (an unknown code changes nothing); true when it was taken.
    Q_INVOKABLE bool chooseLanguage(const QString &code, const QJSValue &setter = QJSValue());
    // Follows the system again.
    Q_INVOKABLE void followSystem(const QJSValue &setter = QJSValue());
    // Reads the choice again from what is stored (when a picker opens).
    Q_INVOKABLE void syncLanguageChoice();
    // Opens the web feedback page for `appName` in the browser; true when the desktop took it.
    Q_INVOKABLE bool openFeedback(const QString &appName, const QString &kind, const QString &language) const;

Q_SIGNALS:
    void languageChoiceChanged();

private:
    QuorLanguagePickerState *picker;
};

} // namespace swivra

#pragma once

#include "kit/release/QuorVersionLogsViewState.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace swivra {

// What the version-and-logs view shows and does, over the kit's view state for `appName`: the
// release history (texts in `language`), the newest runtime log entries at the chosen level, and
// copy, reveal, clear. The state is made once the QML object is complete; it reads everything
// again then (the view appearing). Main thread only.
class QuorVersionLogsModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(VersionLogsModel)
    Q_PROPERTY(QString appName READ appName WRITE setAppName NOTIFY appNameChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString shortVersion READ shortVersion CONSTANT)
    Q_PROPERTY(QString buildNumber READ buildNumber CONSTANT)
    Q_PROPERTY(QString logFileName READ logFileName NOTIFY logFileNameChanged)
    Q_PROPERTY(QString minimumLevel READ minimumLevel WRITE setMinimumLevel NOTIFY minimumLevelChanged)
    Q_PROPERTY(QVariantList releases READ releases NOTIFY releasesChanged)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    // A message longer than this is cut (with an ellipsis) before it reaches a text item: one
    // hostile line must not stall the view's layout.
    static constexpr int maximumShownMessageLength = 2000;

    explicit QuorVersionLogsModel(QObject *parent = nullptr);
    ~QuorVersionLogsModel() override;

    QString appName() const { return name; }
    void setAppName(const QString &value);
    QString language() const { return languageCode; }
    void setLanguage(const QString &value);
    QString shortVersion() const;
    QString buildNumber() const;
    QString logFileName() const;
    // The raw value of the lowest level shown: "debug", "info", "warn" or "error".
    QString minimumLevel() const;
    void setMinimumLevel(const QString &level);
    // Newest first: { version, meta, date, summary, details }.
    QVariantList releases() const;
    // Newest first: { id, time, level, label, category, message }.
    QVariantList entries() const;
    bool copied() const;

    // Reads the release history and the entries again.
    Q_INVOKABLE void reload();
    // Reads the entries again.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void revealFolder();
    Q_INVOKABLE void clear();

    // The time of day of an ISO 8601 timestamp: the 8 characters after the "T", or the first 8.
    static QString timeOfDay(const QString &timestamp);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void appNameChanged();
    void logFileNameChanged();
    void languageChanged();
    void minimumLevelChanged();
    void releasesChanged();
    void entriesChanged();
    void copiedChanged();

private:
    void makeState();

    QString name = QStringLiteral("Swivra");
    QString languageCode = QStringLiteral("en");
    bool complete = false;
    std::unique_ptr<QuorVersionLogsViewState> state;
};

} // namespace swivra

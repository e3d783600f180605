/*
 * Captures, while one instance lives, every message logged under a single category by installing a
 * Qt message handler; the destructor restores the handler it replaced. The category and the
 * messages live in function-local statics under one mutex, because a plain function-pointer
 * handler cannot reach an instance. That shared state is why only one instance may exist at a
 * time.
 */
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the messages of one logging category while it lives (one at a time per process).
class CapturedWarnings
{
public:
    explicit CapturedWarnings(const char *category)
    {
        QMutexLocker locker(&mutex());
        capturedCategory() = category;
        messages().clear();
        previous = qInstallMessageHandler(&handle);
    }
    ~CapturedWarnings() { qInstallMessageHandler(previous); }
    CapturedWarnings(const CapturedWarnings &) = delete;
    CapturedWarnings &operator=(const CapturedWarnings &) = delete;

    QStringList all() const
    {
        QMutexLocker locker(&mutex());
        return messages();
    }
    QString joined() const { return all().join(u'\n'); }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        QMutexLocker locker(&mutex());
        // The category name is compared by content. Messages of other categories are dropped, not
        // passed on to the previous handler.
        if (context.category && capturedCategory() == context.category)
            messages().append(message);
    }
    static QMutex &mutex()
    {
        static QMutex lock;
        return lock;
    }
    static QByteArray &capturedCategory()
    {
        static QByteArray name;
        return name;
    }
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }

    QtMessageHandler previous = nullptr;
};

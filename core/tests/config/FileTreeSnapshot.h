#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <ostream>

// Everything below a folder as it stands: each entry's kind, modification time and, for regular
// files, the bytes. Two equal snapshots mean nothing was written, created, renamed or removed.
struct FileTreeSnapshot
{
    struct Entry
    {
        char kind = '?'; // 'f' regular file, 'd' directory, 'l' symbolic link, 'o' anything else
        QByteArray bytes;
        QDateTime modified;
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    static FileTreeSnapshot of(const QString &root)
    {
        FileTreeSnapshot snapshot;
        QDirIterator it(
            root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            Entry entry;
            entry.modified = info.lastModified();
            if (info.isSymLink()) {
                entry.kind = 'l';
                entry.bytes = info.symLinkTarget().toUtf8();
            } else if (info.isDir()) {
                entry.kind = 'd';
            } else if (info.isFile()) {
                entry.kind = 'f';
                QFile file(info.filePath());
                if (file.open(QIODevice::ReadOnly))
                    entry.bytes = file.readAll();
            } else {
                entry.kind = 'o'; // never opened: a FIFO would block
            }
            snapshot.entries.insert(QDir(root).relativeFilePath(info.filePath()), entry);
        }
        return snapshot;
    }

    QMap<QString, Entry> entries;
    friend bool operator==(const FileTreeSnapshot &, const FileTreeSnapshot &) = default;
};

inline void PrintTo(const FileTreeSnapshot &snapshot, std::ostream *os)
{
    for (auto it = snapshot.entries.cbegin(); it != snapshot.entries.cend(); ++it) {
        *os << "\n  " << it.value().kind << ' ' << it.key().toStdString() << ' '
            << it.value().modified.toString(Qt::ISODateWithMs).toStdString() << ' ' << it.value().bytes.size()
            << " bytes";
    }
}

// Writes a file and dates it well in the past, so that any later write shows in its time.
inline bool writeOldFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC), QFileDevice::FileModificationTime);
}

#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Readable failure messages for Qt strings in this suite's expectations.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << "bytes[" << bytes.size() << "] \"" << bytes.left(200).toStdString()
         << (bytes.size() > 200 ? "...\"" : "\"");
}

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace swivra {

// Port: the general pasteboard (clipboard). Main thread only.
//
// Reads answer absent when the pasteboard holds nothing of the asked kind. `data()` reads raw
// bytes of one type, named by MIME type ("image/png", "text/plain"); `image()` decodes any image
// representation the pasteboard offers.
class Pasteboard
{
public:
    virtual ~Pasteboard() = default;

    virtual std::optional<QString> string() const = 0;
    virtual void setString(const QString &text) = 0;
    virtual std::optional<QByteArray> data(const QString &mimeType) const = 0;
    virtual std::optional<QImage> image() const = 0;
};

} // namespace swivra

/*
 * Holds pasteboard content in three public fields that tests set and inspect directly; setString
 * replaces all content with the text alone, and data answers only for MIME types present in typed.
 */
#pragma once

#include "platform/Pasteboard.h"

#include <QHash>

using namespace swivra;

// Imitates the general pasteboard: typed data by MIME type, a decodable image, and text.
class FakePasteboard final : public Pasteboard
{
public:
    std::optional<QString> string() const override { return text; }
    void setString(const QString &value) override
    {
        // Clearing first drops the typed data and the image, so only the new text remains
        // afterwards.
        clear();
        text = value;
    }
    std::optional<QByteArray> data(const QString &mimeType) const override
    {
        const auto found = typed.constFind(mimeType);
        if (found == typed.cend())
            return std::nullopt;
        return *found;
    }
    std::optional<QImage> image() const override { return picture; }

    void clear()
    {
        text.reset();
        typed.clear();
        picture.reset();
    }

    std::optional<QString> text;
    QHash<QString, QByteArray> typed;
    std::optional<QImage> picture;
};

#pragma once

#include "platform/Pasteboard.h"

namespace swivra {

// The X clipboard (the CLIPBOARD selection) through Qt's clipboard; empty when the process has
// no GUI application (Qt owns the selection protocol).
class X11Pasteboard final : public Pasteboard
{
public:
    std::optional<QString> string() const override;
    void setString(const QString &text) override;
    std::optional<QByteArray> data(const QString &mimeType) const override;
    std::optional<QImage> image() const override;
};

} // namespace swivra

#pragma once

#include "platform/Pasteboard.h"

namespace swivra {

class SimDesktop;

// The simulated pasteboard: one item with representations by MIME type.
class SimPasteboard final : public Pasteboard
{
public:
    explicit SimPasteboard(SimDesktop &desktop);

    std::optional<QString> string() const override;
    void setString(const QString &text) override;
    std::optional<QByteArray> data(const QString &mimeType) const override;
    std::optional<QImage> image() const override;

private:
    SimDesktop &desktop;
};

} // namespace swivra

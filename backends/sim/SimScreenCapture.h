#pragma once

#include "platform/ScreenCapture.h"

namespace swivra {

class SimDesktop;

// The simulated capture service: the window server's windows as capturable content, and images
// drawn from each window's colour and title at the requested size.
class SimScreenCapture final : public ScreenCapture
{
public:
    explicit SimScreenCapture(SimDesktop &desktop);

    void fetchShareableContent(
        ContentOptions options, std::function<void(std::optional<QList<ShareableWindow>>)> completion) override;
    void captureWindow(
        const ShareableWindow &window, QSize pixelSize, std::function<void(std::optional<QImage>)> completion) override;

private:
    template<typename Result> void complete(std::function<void(Result)> completion, Result result);

    SimDesktop &desktop;
};

} // namespace swivra

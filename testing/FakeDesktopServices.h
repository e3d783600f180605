#pragma once

#include "platform/DesktopServices.h"

#include <QList>
#include <QString>
#include <QUrl>

using namespace swivra;

// Imitates the desktop: records every URL opened and every path revealed, answering `accepts`.
class FakeDesktopServices final : public DesktopServices
{
public:
    bool openURL(const QUrl &url) override
    {
        openedURLs.append(url);
        return accepts;
    }
    bool revealInFileManager(const QString &path) override
    {
        revealedPaths.append(path);
        return accepts;
    }

    bool accepts = true;
    QList<QUrl> openedURLs;
    QStringList revealedPaths;
};

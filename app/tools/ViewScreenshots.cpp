// Renders the Swivra view components in their states to PNG files, one per scene, for a person to
// look at: swivra_view_screenshots <output folder>. Needs a display (testing/with-xvfb.sh).

#include "app/views/QuorViewEngine.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

using namespace swivra;

// Makes the statically linked QML plugin's types available to the engine, which Gallery.qml needs
// in order to load.
Q_IMPORT_QML_PLUGIN(SwivraPlugin)

namespace {

// A window as a capture would show it: a title bar, a sidebar and lines of text.
QImage sampleThumbnail(const QColor &accent, const QString &title)
{
    // The image is 640 by 400: a 44-pixel title bar across the top, then a 150-wide sidebar over
    // the remaining 356 rows.
    QImage image(640, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xF4, 0xF5, 0xF7));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 640, 44), QColor(0xE2, 0xE4, 0xE8));
    const QColor lights[] = { QColor(0xFF, 0x5F, 0x57), QColor(0xFE, 0xBC, 0x2E), QColor(0x28, 0xC8, 0x40) };
    for (int i = 0; i < 3; ++i) {
        p.setBrush(lights[i]);
        p.setPen(Qt::NoPen);
        // Three dots of radius 7 sit centred vertically in the 44-pixel bar, with centres at x 22,
        // 44 and 66.
        p.drawEllipse(QPointF(22 + 22 * i, 22), 7, 7);
    }
    p.setPen(QColor(0x33, 0x33, 0x33));
    QFont font = p.font();
    font.setPixelSize(16);
    p.setFont(font);
    p.drawText(QRect(0, 0, 640, 44), Qt::AlignCenter, title);
    p.fillRect(QRect(0, 44, 150, 356), accent.lighter(170));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        p.setBrush(QColor(0xC8, 0xCC, 0xD2));
        // Bar widths cycle by i % 3 through 380, 310 and 240. Rows start at y 72 and are 34 apart,
        // so the ninth starts at 344 and ends at 358, inside the 400-pixel image.
        p.drawRoundedRect(QRectF(180, 72 + 34 * i, 380 - (i % 3) * 70, 14), 7, 7);
    }
    p.setBrush(accent);
    // Drawn after the sidebar fill so that the accent pill lies on top of it.
    p.drawRoundedRect(QRectF(20, 70, 110, 18), 9, 9);
    return image;
}

// An application icon: a rounded square in a colour with a letter.
QImage sampleIcon(const QColor &color, QChar letter)
{
    // The background is transparent so the corners outside the rounded square stay clear. The
    // 8-pixel margin leaves a 112 square with corner radius 26.
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs down the full 128-pixel height, lighter at the top and darker at the
    // bottom.
    QLinearGradient gradient(0, 0, 0, 128);
    gradient.setColorAt(0, color.lighter(130));
    gradient.setColorAt(1, color.darker(130));
    QPainterPath path;
    path.addRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
    p.fillPath(path, gradient);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(8, 8, 112, 112), Qt::AlignCenter, QString(letter));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // With no argument the files go to build/screenshots, relative to the working directory.
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    // mkpath creates any missing parent folders and also succeeds when the folder already exists.
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir));
        return 1;
    }

    // These keys are what the views look up. QMap::value returns a null QImage for any key that is
    // not in the map.
    const QMap<QString, QImage> thumbnails {
        { QStringLiteral("cg-101"), sampleThumbnail(QColor(0x38, 0x8E, 0xFF), QStringLiteral("notes.txt — Editor")) },
        { QStringLiteral("cg-102"), sampleThumbnail(QColor(0xFF, 0x8A, 0x3D), QStringLiteral("Inbox (3)")) },
    };
    const QMap<QString, QImage> icons {
        { QStringLiteral("412"), sampleIcon(QColor(0x3A, 0x7B, 0xD5), QLatin1Char('E')) },
        { QStringLiteral("413"), sampleIcon(QColor(0xE0, 0x6C, 0x2E), QLatin1Char('M')) },
        { QStringLiteral("414"), sampleIcon(QColor(0xC9, 0x3C, 0x3C), QLatin1Char('V')) },
        { QStringLiteral("415"), sampleIcon(QColor(0x4C, 0x9F, 0x70), QLatin1Char('F')) },
        { QStringLiteral("416"), sampleIcon(QColor(0x30, 0x30, 0x36), QLatin1Char('T')) },
    };

    QQmlEngine engine;
    // The two lookups capture the maps by reference. The maps are declared before the engine, so
    // they outlive it.
    swivra::prepareViewEngine(engine,
        { [&](const QString &key) { return thumbnails.value(key); },
            [&](const QString &key) { return icons.value(key); } });

    // name is passed to Gallery.qml as its scene and also names the file. language is passed as
    // language and, unless it is "en", is added to the file name.
    struct Scene
    {
        const char *name;
        const char *language;
    };
    // The same scene in two languages gives two files, for example cardHovered.png and
    // cardHovered-tr.png.
    const Scene scenes[] = {
        { "cards", "en" },
        { "cardsCompact", "en" },
        { "cardHovered", "en" },
        { "cardHovered", "tr" },
        { "cardMinimizedHovered", "en" },
        { "cardMinimizedHovered", "tr" },
        { "cardTitles", "en" },
        { "backdrops", "en" },
        { "toasts", "en" },
        { "brand", "en" },
        { "chrome", "en" },
        { "symbols", "en" },
        { "ground", "en" },
    };

    // Counts scenes that failed to load, expose or save. The loop carries on after a failure, but
    // any failure makes the exit code 1.
    int failures = 0;
    for (const Scene &scene : scenes) {
        // Each scene gets a fresh view on the shared engine, destroyed at the end of the
        // iteration, so each root object is created with that scene's own initial properties.
        QQuickView view(&engine, nullptr);
        view.setColor(Qt::black);
        // Set before setSource so the root object is created with these values.
        view.setInitialProperties({ { QStringLiteral("scene"), QString::fromLatin1(scene.name) },
            { QStringLiteral("language"), QString::fromLatin1(scene.language) } });
        view.setSource(QUrl(QStringLiteral("qrc:/screenshots/Gallery.qml")));
        // Any status other than Ready counts as a failure: the QML errors are printed and the
        // scene is skipped.
        if (view.status() != QQuickView::Ready || !view.rootObject()) {
            for (const QQmlError &error : view.errors())
                std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
            ++failures;
            continue;
        }
        // The window takes the root item's size, truncated to whole pixels, so the grab holds
        // exactly the scene.
        view.resize(int(view.rootObject()->width()), int(view.rootObject()->height()));
        view.show();
        if (!QTest::qWaitForWindowExposed(&view)) {
            ++failures;
            continue;
        }
        // Scenes that contain an item named hoverTarget get the pointer on it, horizontally
        // centred and a third of the way down. For a 200 by 150 target that is (100, 50) in its
        // own coordinates, mapped to the scene.
        if (auto *target = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("hoverTarget"))) {
            const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 3));
            QTest::mouseMove(&view, centre.toPoint());
            // Past the hover animations and the tooltip delay; this program is not a test.
            QTest::qWait(200);
            // restoreButton is preferred and closeButton is the fallback. When either is found,
            // the pointer moves 10 points into it and the wait is 1200 ms; otherwise the wait is
            // 1000 ms.
            QQuickItem *button = target->findChild<QQuickItem *>(QStringLiteral("restoreButton"));
            if (!button)
                button = target->findChild<QQuickItem *>(QStringLiteral("closeButton"));
            if (button) {
                QTest::mouseMove(&view, button->mapToScene(QPointF(10, 10)).toPoint());
                QTest::qWait(1200);
            } else {
                QTest::qWait(1000);
            }
        } else {
            // Scenes without a hover target only get a short settle time before the grab.
            QTest::qWait(100);
        }
        const QImage shot = view.grabWindow();
        // The file name is the scene name, then "-language" for any language other than "en", then
        // ".png".
        const QString file = QDir(outDir).filePath(QString::fromLatin1(scene.name)
            + (qstrcmp(scene.language, "en") == 0 ? QString() : QLatin1Char('-') + QString::fromLatin1(scene.language))
            + QStringLiteral(".png"));
        // A null grab and a failed save both count as a failure.
        if (shot.isNull() || !shot.save(file)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(file));
            ++failures;
            continue;
        }
        // Each saved path goes to stdout; errors go to stderr.
        std::printf("%s\n", qPrintable(file));
    }
    return failures == 0 ? 0 : 1;
}

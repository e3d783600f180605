#pragma once

#include "app/views/QuorViewEngine.h"

#include <QAnimationDriver>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace swivra::testing {

// Animation time that moves only when the test says so; installed for the life of a harness.
class ManualAnimationDriver : public QAnimationDriver
{
public:
    qint64 elapsed() const override { return now; }
    // Runs what is posted first (animations start on a posted call), then one tick at the new time.
    void advanceBy(qint64 ms)
    {
        QCoreApplication::processEvents();
        now += ms;
        advance();
    }

private:
    qint64 now = 0;
};

// A QML engine prepared like the application's, with thumbnails and icons held in maps (each ask
// for a thumbnail is recorded), and one window that shows what a test loads.
class ViewHarness : public ::testing::Test
{
protected:
    void SetUp() override
    {
        driver.install();
        prepareViewEngine(engine,
            { [this](const QString &key) {
                 thumbnailAsks.append(key);
                 return thumbnails.value(key);
             },
                [this](const QString &key) { return icons.value(key); } });
        window = std::make_unique<QQuickWindow>();
        window->setColor(Qt::black);
        window->resize(900, 600);
    }

    void TearDown() override
    {
        delete root;
        root = nullptr;
        window.reset();
        driver.uninstall();
    }

    // A fresh window for the next case of a table; the engine and its images stay.
    void reset()
    {
        delete root;
        root = nullptr;
        thumbnailAsks.clear();
        window = std::make_unique<QQuickWindow>();
        window->setColor(Qt::black);
        window->resize(900, 600);
    }

    // `imports` + `body`, loaded at the window's top-left corner; fails the test on QML errors.
    QQuickItem *load(const QString &body, const QVariantMap &properties = {})
    {
        QQmlComponent component(&engine);
        component.setData(
            ("import QtQuick\nimport Swivra\n" + body).toUtf8(), QUrl(QStringLiteral("file:///scene.qml")));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        QObject *object = component.createWithInitialProperties(properties);
        if (!object) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        root = qobject_cast<QQuickItem *>(object);
        if (!root) {
            ADD_FAILURE() << "not an item";
            delete object;
            return nullptr;
        }
        root->setParentItem(window->contentItem());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return root;
    }

    // The item named `name` in the visual tree below `in` (the loaded root by default).
    QQuickItem *find(const char *name, QQuickItem *in = nullptr) const
    {
        QQuickItem *scope = in ? in : root;
        if (!scope)
            return nullptr;
        if (scope->objectName() == QLatin1String(name))
            return scope;
        for (QQuickItem *child : scope->childItems()) {
            if (QQuickItem *found = find(name, child))
                return found;
        }
        return nullptr;
    }

    // Moves the pointer over the middle of `item` (or a point inside it).
    void hover(QQuickItem *item, QPointF at = { -1, -1 })
    {
        const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
        const QPoint target = item->mapToScene(local).toPoint();
        // A move to where the pointer already is (as seen by the application, from an earlier
        // window) is dropped, so come from one pixel away.
        QTest::mouseMove(window.get(), target + QPoint(1, 1));
        QTest::mouseMove(window.get(), target);
    }
    void hoverOutside() { QTest::mouseMove(window.get(), QPoint(window->width() - 2, window->height() - 2)); }
    void click(QQuickItem *item, QPointF at = { -1, -1 })
    {
        const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, item->mapToScene(local).toPoint());
    }

    static QImage solidImage(QSize size, QColor color)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        return image;
    }

    ManualAnimationDriver driver;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *root = nullptr;
    QMap<QString, QImage> thumbnails;
    QMap<QString, QImage> icons;
    QStringList thumbnailAsks;
};

// Colours compare by channel within a rounding step.
inline ::testing::AssertionResult sameColor(const QColor &actual, const QColor &expected)
{
    const auto near = [](float a, float b) { return std::abs(a - b) <= 1.5f / 255.0f; };
    if (near(actual.redF(), expected.redF()) && near(actual.greenF(), expected.greenF())
        && near(actual.blueF(), expected.blueF()) && near(actual.alphaF(), expected.alphaF()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.name(QColor::HexArgb).toStdString() << " expected "
                                         << expected.name(QColor::HexArgb).toStdString();
}

inline QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}
inline QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

} // namespace swivra::testing

#pragma once

#include <QMargins>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QVariantAnimation>
#include <QVariantMap>
#include <functional>

class QQmlEngine;

namespace swivra {

// A floating panel of our own: frameless, above other windows, kept off the taskbar and out of
// window cycling, and never taking keyboard focus unless asked to (makeKey). Its content is one
// QML item placed at the content rectangle; around it the window keeps room for the content's
// shadow when the display composites (translucent panels), and none when it does not (the
// backdrop is then drawn opaque to the window's edge).
//
// Geometry is the window system's (top-left origin, y down). Main thread only.
class QuorOverlayPanel final : public QQuickWindow
{
    Q_OBJECT

public:
    struct Options
    {
        QString title;
        // Room around the content for its shadow (translucent panels only).
        QMargins shadowMargins;
        // Whether the panel bypasses the window manager (placed and mapped by us alone).
        bool bypassWindowManager = true;
    };

    explicit QuorOverlayPanel(const Options &options);
    ~QuorOverlayPanel() override;

    // The content item; the panel places and sizes it. The panel does not own it.
    void setContent(QQuickItem *item);
    // Builds the `Swivra` module's view `name` with `properties`, makes it the content at
    // `geometry` and keeps it as a child (its owner may delete it earlier). A view that cannot be
    // built is a broken build: the program ends with the reason.
    QQuickItem *hostView(QQmlEngine &engine, const QString &name, const QVariantMap &properties, const QRect &geometry);
    QQuickItem *content() const { return contentItemValue; }

    bool isTranslucent() const { return translucent; }
    // The content's rectangle on the desktop; the window around it follows.
    void setContentGeometry(const QRect &geometry);
    QRect contentGeometry() const;
    // Moves the content rectangle to `geometry` over `durationMs` with an ease-out curve.
    void animateContentGeometry(const QRect &geometry, int durationMs);

    // Shows the panel above others; with `makeKey` it also takes keyboard focus (a typing
    // session), else it never does.
    void orderFront(bool makeKey);
    // Hides the panel and sets its alpha back to 1.
    void orderOut();
    // Between orderFront and orderOut (a prerender does not count).
    bool isShown() const { return shown; }
    // The content's opacity, 0 to 1.
    void setAlpha(double alpha);
    double alpha() const;
    // Fades the alpha to 1 over `durationMs`, ease-out.
    void fadeIn(int durationMs);
    bool isAnimating() const;

    // Escape while the panel has keyboard focus.
    std::function<void()> onEscapePressed;
    // The panel lost keyboard focus it had.
    std::function<void()> onResignKey;

    // Renders the content once while hidden (off every screen), so that the first real showing
    // costs what every later one does. Returns at once; the render happens on the next frame.
    void prerender();
    bool hasRendered() const { return rendered; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyFlags(bool acceptFocus);
    void placeWindow(const QRect &content);

    Options options;
    bool translucent = false;
    bool rendered = false;
    bool prerendering = false;
    bool wasActive = false;
    bool shown = false;
    // Counts showings and hidings, so that a late end of the prerender hides nothing real.
    int showGeneration = 0;
    QPointer<QQuickItem> contentItemValue;
    QRect contentRect;
    QVariantAnimation frameAnimation;
    QVariantAnimation fadeAnimation;
};

} // namespace swivra

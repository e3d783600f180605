#include "app/studio/StudioWindow.h"

#include "app/studio/StudioViewActions.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "app/views/QuorViewEngine.h"
#include "kit/foundation/QuorMainThread.h"

#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSGRendererInterface>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace swivra {

StudioWindow::StudioWindow(QQmlEngine &engine, Scheduler &scheduler)
    : QQuickView(&engine, nullptr)
    , scheduler(scheduler)
{
    setObjectName(identifier);
    setTitle(windowTitle);
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    setResizeMode(QQuickView::SizeRootObjectToView);
    setMinimumSize(minimumWindowSize);
    resize(defaultSize);
    setColor(QColor(0x07, 0x20, 0x2b));
    connect(this, &QWindow::visibleChanged, this, [this](bool shown) {
        if (!shown)
            scheduleSceneRelease();
    });
}

StudioWindow::~StudioWindow()
{
    detach();
}

void StudioWindow::scheduleSceneRelease()
{
    scheduler.cancel(pendingRelease);
    if (!viewActions)
        return;
    pendingRelease = scheduler.postDelayed(sceneReleaseDelay, [this] {
        pendingRelease = {};
        if (!isVisible())
            releaseScene();
    });
}

void StudioWindow::releaseScene()
{
    QUOR_ASSERT_MAIN_THREAD();
    // The view binds to the view model through the actions: it goes first.
    setSource(QUrl());
    viewActions.reset();
    // The scene graph keeps the nodes of deleted items (with the pictures of painted ones) until
    // it next synchronises. A render loop with a thread of its own drops them, with the rest of
    // the window's graphics, when asked on a hidden window; the software one synchronises only
    // for a frame, so it draws one, off screen, of the now empty window.
    releaseResources();
    if (rendererInterface() && rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        (void)grabWindow();
    // What only the studio used: its compiled components, the objects the script engine still
    // holds, and the freed heap (which would otherwise stay with the process).
    engine()->collectGarbage();
    engine()->trimComponentCache();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void StudioWindow::detach()
{
    QUOR_ASSERT_MAIN_THREAD();
    // The view binds to the view model through the actions: it goes first.
    hide();
    setSource(QUrl());
    viewActions.reset();
    attachedModel = nullptr;
    scheduler.cancel(pendingRelease);
    pendingRelease = {};
}

void StudioWindow::attach(TabStudioViewModel &model)
{
    QUOR_ASSERT_MAIN_THREAD();
    attachedModel = &model;
}

void StudioWindow::build()
{
    if (viewActions || !attachedModel)
        return;
    TabStudioViewModel &model = *attachedModel;
    viewActions = std::make_unique<StudioViewActions>(model);
    setInitialProperties({ { QStringLiteral("viewModel"), QVariant::fromValue<QObject *>(&model) },
        { QStringLiteral("actions"), QVariant::fromValue<QObject *>(viewActions.get()) } });
    setSource(viewComponentUrl(QStringLiteral("MainTabStudioView")));
    if (status() == QQuickView::Error) {
        QStringList messages;
        for (const QQmlError &error : errors())
            messages.append(error.toString());
        qFatal("The studio view could not be built: %s", qPrintable(messages.join(QLatin1Char('\n'))));
    }
}

void StudioWindow::open()
{
    QUOR_ASSERT_MAIN_THREAD();
    // The view is built the first time the window opens (an application started in the tray
    // carries no studio scene until it is asked for), and again after it was let go.
    scheduler.cancel(pendingRelease);
    pendingRelease = {};
    build();
    if (windowStates() & Qt::WindowMinimized)
        setWindowStates(windowStates() & ~Qt::WindowMinimized);
    show();
    raise();
    requestActivate();
}

void StudioWindow::toggleFullScreen()
{
    QUOR_ASSERT_MAIN_THREAD();
    if (windowStates() & Qt::WindowFullScreen) {
        if (maximizedBeforeFullScreen)
            showMaximized();
        else
            showNormal();
        return;
    }
    maximizedBeforeFullScreen = windowStates().testFlag(Qt::WindowMaximized);
    showFullScreen();
}

void StudioWindow::keyPressEvent(QKeyEvent *event)
{
    // Before the view: no control of the studio takes F11 for itself.
    if (event->key() == Qt::Key_F11 || event->matches(QKeySequence::FullScreen)) {
        event->accept();
        toggleFullScreen();
        return;
    }
    QQuickView::keyPressEvent(event);
}

bool StudioWindow::isStudioWindowOpen() const
{
    return isVisible() && !(windowStates() & Qt::WindowMinimized);
}

QQuickItem *StudioWindow::view() const
{
    return rootObject();
}

} // namespace swivra

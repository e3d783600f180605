// Renders the switcher HUD and the Dock strip with their real views over the view model on the
// simulated desktop, in their layouts and states, to PNG files for a person to look at:
// swivra_panel_screenshots <output folder>. Needs a display (testing/with-xvfb.sh). Panels are
// drawn translucent over a sample wallpaper, as a compositing desktop shows them.

#include "app/panels/tests/PanelWorld.h"
#include "app/shell/MenuBarActions.h"
#include "app/shell/MenuBarPopover.h"
#include "app/viewmodel/StudioDockPreview.h"
#include "app/viewmodel/StudioShared.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QRadialGradient>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <functional>

// Registers the statically linked plugin's QML types, so the panels' views can load their module.
Q_IMPORT_QML_PLUGIN(SwivraPlugin)

using namespace swivra;
using namespace swivra::testing;

namespace {

// A wallpaper with colour and shapes, so that translucency shows.
QImage wallpaper(QSize size)
{
    // The gradient fill below covers every pixel, so the new image's uninitialised contents never
    // show.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, QColor(0x1D, 0x4E, 0x89));
    ground.setColorAt(0.5, QColor(0x5B, 0x3A, 0x8C));
    ground.setColorAt(1, QColor(0xC2, 0x5B, 0x4E));
    p.fillRect(image.rect(), ground);
    p.setRenderHint(QPainter::Antialiasing);
    // The glow is centred 30% across and 40% down, with a radius of 35% of the width, and fades to
    // alpha 0 at its edge; at 1000×600 that is centre (300, 240) and radius 350.
    QRadialGradient glow(QPointF(size.width() * 0.3, size.height() * 0.4), size.width() * 0.35);
    glow.setColorAt(0, QColor(255, 220, 150, 150));
    glow.setColorAt(1, QColor(255, 220, 150, 0));
    p.fillRect(image.rect(), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // Six translucent circles, each 60 px in radius. x steps from 10% to 95% of the width, and y
    // cycles through 25%, 35% and 45% by i % 3; for example, i = 5 sits at (95%, 45%).
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(size.width() * (0.1 + 0.17 * i), size.height() * (0.25 + 0.1 * (i % 3))), 60, 60);
    return image;
}

// The panel's window as the desktop shows it: its pixels over the wallpaper.
QImage shoot(QuorOverlayPanel &panel)
{
    // The grab keeps the panel's alpha. The default SourceOver drawing below blends its
    // translucent parts with the wallpaper.
    const QImage grabbed = panel.grabWindow();
    QImage shot = wallpaper(grabbed.size());
    QPainter p(&shot);
    p.drawImage(0, 0, grabbed);
    return shot;
}

struct Fixture
{
    QString name;
    std::function<void(PanelWorld &)> populate;
};

// Window i takes app i % 6 and its title. From the seventh window on, a number keeps names apart:
// i = 7 gives "Mail2" with the title "Inbox (3) 7".
void addWindows(PanelWorld &w, int count)
{
    const QStringList apps { QStringLiteral("Editor"), QStringLiteral("Mail"), QStringLiteral("Browser"),
        QStringLiteral("Terminal"), QStringLiteral("Files"), QStringLiteral("Music") };
    const QStringList titles { QStringLiteral("notes.txt — Editor"), QStringLiteral("Inbox (3)"),
        QStringLiteral("Release checklist — Browser"), QStringLiteral("~/src/swivra"), QStringLiteral("Downloads"),
        QStringLiteral("Morning Mix") };
    for (int i = 0; i < count; ++i) {
        const int app = i % int(apps.size());
        w.h.addApp(apps[app] + (i >= apps.size() ? QString::number(i / apps.size() + 1) : QString()),
            { titles[app] + (i >= titles.size() ? QStringLiteral(" %1").arg(i) : QString()) }, 80 + 30 * i);
    }
}

// One of each awkward case: a title longer than any card, Turkish dotted capitals, Japanese,
// right-to-left Arabic, an empty title, and emoji flag and keycap sequences mixed with Devanagari.
void addHostileTitles(PanelWorld &w)
{
    w.h.addApp(QStringLiteral("Editor"),
        { QStringLiteral("A very long window title that goes on and on past every card edge — draft 12 (final) "
                         "really final.txt") });
    w.h.addApp(QStringLiteral("Tarayıcı"), { QStringLiteral("İstanbul'da hava durumu — Şimdi güneşli") });
    w.h.addApp(QStringLiteral("ブラウザ"), { QStringLiteral("東京の天気 — 晴れのち曇り") });
    w.h.addApp(QStringLiteral("متصفح"), { QStringLiteral("الطقس في القاهرة اليوم") });
    w.h.addApp(QStringLiteral("Notes"), { QString() });
    w.h.addApp(QStringLiteral("Chat"), { QStringLiteral("🚀 Launch 🇩🇪 party — 1⃣ हिन्दी") });
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application and any panel exist, so the panels are made as on a compositing
    // desktop and drawn translucent.
    qputenv("SWIVRA_COMPOSITED", "1");
    QApplication app(argc, argv);
    // The default folder is relative to the working directory.
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir));
        return 1;
    }

    int written = 0;
    // Only files actually written are counted. A null image, from a failed grab, counts as a
    // failure rather than an empty file.
    const auto save = [&](const QImage &image, const QString &name) {
        const QString path = outDir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (image.isNull() || !image.save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return false;
        }
        ++written;
        return true;
    };
    // Failures are combined with &=, so every remaining shot is still tried, but a single failure
    // makes the exit status 1.
    bool ok = true;

    using S = SwitcherAppearanceStyle;
    const std::pair<S, const char *> layouts[] = { { S::thumbnailGrid, "grid" }, { S::titleStrip, "strip" },
        { S::iconDock, "iconDock" }, { S::compactList, "list" } };

    // Each layout with 3 and 30 windows, the second one selected (as after one Option-Tab).
    for (const auto &[style, label] : layouts) {
        // Each shot gets a fresh PanelWorld, so no selection or style carries over. The names come
        // out as, for example, "hud-grid-3" and "hud-list-30".
        for (const int count : { 3, 30 }) {
            PanelWorld w;
            addWindows(w, count);
            // Windows are added before start; the style is set after start and before the HUD
            // opens.
            w.start();
            w.setStyle(style);
            w.openHUD();
            ok &= save(shoot(w.hud().panel()), QStringLiteral("hud-%1-%2").arg(QLatin1String(label)).arg(count));
        }
    }

    // A hovered card next to the selected one; a minimized window among them.
    {
        PanelWorld w;
        addWindows(w, 4);
        w.start();
        // The fourth window is minimized after start. The settle lets the model see that change
        // before the HUD opens.
        w.h.desktop->setWindowMinimized(w.h.windowNumbers[3], true);
        w.h.settle();
        w.setStyle(S::thumbnailGrid);
        w.openHUD();
        const QList<QQuickItem *> cards = byIndex(all(w.hud().view(), "switcherCard"));
        // With fewer than three cards the hover is skipped and the grid is saved unhovered.
        if (cards.size() > 2) {
            // The point is 40 px down the middle of the third card, in the panel's scene
            // coordinates. Two moves one pixel apart make the last one a real change of position.
            const QPoint at = cards[2]->mapToScene(QPointF(cards[2]->width() / 2, 40)).toPoint();
            QTest::mouseMove(&w.hud().panel(), at + QPoint(1, 1));
            QTest::mouseMove(&w.hud().panel(), at);
            w.settleUi();
        }
        ok &= save(shoot(w.hud().panel()), QStringLiteral("hud-grid-hovered"));
    }

    // Typing sessions in both languages: with results, and with none.
    for (const QuorLanguage language : { QuorLanguage::en, QuorLanguage::tr }) {
        const QString suffix = language == QuorLanguage::tr ? QStringLiteral("tr") : QStringLiteral("en");
        PanelWorld w;
        addWindows(w, 5);
        w.start();
        w.h.model->shared().setLanguage(language);
        w.setStyle(S::compactList);
        w.openHUD(true);
        w.h.model->switcher().setSwitcherSearchQuery(QStringLiteral("e"));
        w.settleUi();
        ok &= save(shoot(w.hud().panel()), QStringLiteral("hud-list-typing-") + suffix);
        // The style switches to the grid before the empty query, so the empty-state picture shows
        // the grid in that language.
        w.setStyle(S::thumbnailGrid);
        // "zzzz" matches none of the sample names or titles, which gives the state with no
        // results.
        w.h.model->switcher().setSwitcherSearchQuery(QStringLiteral("zzzz"));
        w.settleUi();
        ok &= save(shoot(w.hud().panel()), QStringLiteral("hud-empty-") + suffix);
    }

    // Long, empty and non-Latin titles in the grid and the list.
    for (const auto &[style, label] : { std::pair { S::thumbnailGrid, "grid" }, std::pair { S::compactList, "list" },
             std::pair { S::iconDock, "iconDock" } }) {
        PanelWorld w;
        addHostileTitles(w);
        w.start();
        w.setStyle(style);
        w.openHUD();
        ok &= save(shoot(w.hud().panel()), QStringLiteral("hud-titles-%1").arg(QLatin1String(label)));
    }

    // The Dock strip over a bottom Dock with 1, 3 and 10 windows; hovered with 3.
    for (const int count : { 1, 3, 10 }) {
        for (const bool hovered : { false, true }) {
            // Hover is shot only with three windows, so four files result: dock-1, dock-3,
            // dock-3-hovered and dock-10.
            if (hovered && count != 3)
                continue;
            PanelWorld w;
            QStringList titles;
            for (int i = 0; i < count; ++i)
                titles.append(i == 0 ? QStringLiteral("Inbox (3)") : QStringLiteral("Message %1").arg(i));
            // The returned pid ties the hover target below to this app's windows.
            const qint32 pid = w.h.addApp(QStringLiteral("Mail"), titles);
            w.start();
            // Stands in for the pointer resting on a 56×56 Dock icon at (600, 4) on a bottom Dock;
            // the strip is placed relative to this frame.
            w.h.model->dockPreview().handleDockHoverTargetChanged(DockHoverTarget { .appName = QStringLiteral("Mail"),
                .bundleID = QStringLiteral("com.example.mail"),
                .pid = pid,
                .iconFrame = QRectF(600, 4, 56, 56),
                .dockEdge = DockEdge::bottom });
            // The desktop settles first and the UI after, so the strip paints with the windows
            // already listed.
            w.h.settle();
            w.settleUi();
            if (hovered) {
                // (60, 100) is in the strip view's coordinates; the one-pixel pre-move works as in
                // the hovered grid.
                const QPoint at = w.strip().view()->mapToScene(QPointF(60, 100)).toPoint();
                QTest::mouseMove(&w.strip().panel(), at + QPoint(1, 1));
                QTest::mouseMove(&w.strip().panel(), at);
                w.settleUi();
            }
            ok &= save(shoot(w.strip().panel()),
                QStringLiteral("dock-%1%2").arg(count).arg(hovered ? QStringLiteral("-hovered") : QString()));
        }
    }

    // The tray item's popover, in both languages, with more windows than it lists.
    for (const QuorLanguage language : { QuorLanguage::en, QuorLanguage::tr }) {
        PanelWorld w;
        addWindows(w, 18);
        // Here the third window is minimized before start, so it is already minimized when the
        // world starts.
        w.h.desktop->setWindowMinimized(w.h.windowNumbers[2], true);
        w.start();
        w.h.model->shared().setLanguage(language);
        // The empty callbacks turn openStudio and quit into no-ops, since MenuBarActions checks
        // each one before calling it.
        MenuBarActions actions(*w.h.model, {}, {});
        MenuBarPopover popover(*w.h.model, actions, w.engine);
        // A 22×22 anchor at the top edge, 1400 px across, in the way a tray icon sits.
        popover.open(QRect(1400, 0, 22, 22));
        w.settleUi();
        ok &= save(shoot(popover.panel()),
            QStringLiteral("popover-") + (language == QuorLanguage::tr ? QStringLiteral("tr") : QStringLiteral("en")));
    }

    std::printf("%d screenshots in %s\n", written, qPrintable(outDir));
    // The count is printed even when some saves failed; the exit status alone reports the failure.
    return ok ? 0 : 1;
}

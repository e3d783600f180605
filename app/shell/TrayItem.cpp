/*
 * Drives the tray icon and its context menu from the view model. The menu is built once and
 * rebuilt on every aboutToShow, so its titles follow the current language and configuration. On a
 * desktop without a system tray, the constructor logs and returns before any icon exists, and the
 * menu stays reachable through commandMenu(). Otherwise a click toggles the popover at the icon's
 * geometry. Changes to the window count redraw the icon at several sizes, skipping the work when
 * the count is unchanged.
 */
#include "app/shell/TrayItem.h"

#include "app/shell/MenuBarPopover.h"
#include "app/viewmodel/StudioDockPreview.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "app/viewmodel/TabWindowListModel.h"
#include "kit/logging/QuorAppLogger.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>

namespace swivra {

TrayItem::TrayItem(TabStudioViewModel &viewModel, MenuBarPopover &popover, QuorAppLogger &logger,
    std::function<void()> openStudio, std::function<void()> quit, QObject *parent)
    : QObject(parent)
    , viewModel(viewModel)
    , popover(popover)
    , openStudio(std::move(openStudio))
    , quit(std::move(quit))
    , menu(std::make_unique<QMenu>())
{
    // Built up front so commandMenu() already has its actions before the menu is ever shown.
    rebuildMenu();
    connect(menu.get(), &QMenu::aboutToShow, this, &TrayItem::rebuildMenu);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        logger.info(QStringLiteral("No system tray on this desktop: the menu bar item is not shown; the switcher, the "
                                   "Dock preview and the shortcuts keep working"),
            QStringLiteral("lifecycle"));
        // tray stays null from here on; isShown() and updateIcon() both check it.
        return;
    }
    tray = std::make_unique<QSystemTrayIcon>();
    tray->setToolTip(QStringLiteral("Swivra"));
    tray->setContextMenu(menu.get());
    connect(tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a click or a double click toggles the popover; other activation reasons do nothing
        // here. If the reported geometry is empty, open() falls back to the pointer.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            this->popover.toggle(tray->geometry());
    });
    // The signal comes from the list model, but updateIcon() reads the count from
    // shared().windows().
    connect(viewModel.shared().windowsModel(), &TabWindowListModel::countChanged, this, &TrayItem::updateIcon);
    updateIcon();
    tray->show();
}

TrayItem::~TrayItem() = default;

QImage TrayItem::renderIcon(int count, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a 22-unit grid scaled to the side: at 22 px one unit is one
    // pixel, and at 44 px it is two.
    const qreal unit = side / 22.0;
    // Two stacked cards, the window stack.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRoundedRect(QRectF(5 * unit, 2 * unit, 14 * unit, 10 * unit), 2 * unit, 2 * unit);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2 * unit, 5 * unit, 14 * unit, 10 * unit), 2 * unit, 2 * unit);
    // The count on a capsule in the lower right; more than 99 reads "99+".
    const QString text = count > 99 ? QStringLiteral("99+") : QString::number(std::max(count, 0));
    QFont font = p.font();
    font.setPixelSize(int(9 * unit));
    font.setBold(true);
    p.setFont(font);
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
    // The capsule is as wide as the text plus 5 units and 11 units tall, flush with the
    // bottom-right corner. At side 22 it spans y 11 to 22.
    const QRectF badge(side - textWidth - 5 * unit, side - 11 * unit, textWidth + 5 * unit, 11 * unit);
    p.setBrush(QColor(0x0F, 0x8B, 0xA8));
    p.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, text);
    return image;
}

void TrayItem::updateIcon()
{
    const int count = int(viewModel.shared().windows().size());
    // shownCount starts at -1 and a size is never negative, so the first call always draws.
    if (!tray || count == shownCount)
        return;
    shownCount = count;
    QIcon icon;
    // Several rendered sizes let the platform pick the one nearest its tray slot.
    for (const int side : { 16, 22, 32, 48, 64 })
        icon.addPixmap(QPixmap::fromImage(renderIcon(count, side)));
    tray->setIcon(icon);
    tray->setToolTip(QStringLiteral("Swivra — %1").arg(count));
}

void TrayItem::rebuildMenu()
{
    // Cleared first because this runs on every aboutToShow; otherwise the entries would pile up.
    menu->clear();
    StudioShared &shared = viewModel.shared();
    const SwivraConfig &config = shared.config();
    // Each title is given in both languages to shared.t, which returns the one for the current
    // language (the test switches to Turkish).
    const auto t
        = [&shared](const char *en, const char *tr) { return shared.t(QString::fromUtf8(en), QString::fromUtf8(tr)); };
    QAction *toggle = menu->addAction(t("Toggle Window Switcher HUD", "Pencere Değiştirici HUD Aç/Kapat"), this,
        [this] { viewModel.switcher().toggleSwitcherHUD(); });
    // Shortcuts are set only on these three entries; the test reads them back in portable text as
    // Meta+Alt+W, Meta+R and Meta+Alt+D.
    toggle->setShortcut(QKeySequence(Qt::ALT | Qt::META | Qt::Key_W));
    menu->addAction(t("Refresh Open & Minimized Windows", "Açık ve Küçültülen Pencereleri Yenile"), this,
            [this] { viewModel.shared().refreshWindows(true); })
        ->setShortcut(QKeySequence(Qt::META | Qt::Key_R));
    menu->addAction(t("Test Live Dock Preview", "Canlı Dock Önizlemeyi Test Et"), this,
            [this] { viewModel.dockPreview().simulateDockPreviewTest(); })
        ->setShortcut(QKeySequence(Qt::ALT | Qt::META | Qt::Key_D));
    menu->addSeparator();
    // The title is read from the configuration at rebuild time. The action flips whatever value
    // holds when it is triggered, through updateConfig, so the flip happens even if the title is
    // out of date.
    menu->addAction(config.enableAltTabCapture ? t("Disable ⌥Tab Capture", "⌥Tab Yakalamayı Kapat")
                                               : t("Enable ⌥Tab Capture", "⌥Tab Yakalamayı Aç"),
        this, [this] {
            viewModel.services().updateConfig(
                [](SwivraConfig &changed) { changed.enableAltTabCapture = !changed.enableAltTabCapture; });
        });
    menu->addAction(config.enableDockHoverPreview ? t("Disable Dock Hover Preview", "Dock Önizlemeyi Kapat")
                                                  : t("Enable Dock Hover Preview", "Dock Önizlemeyi Aç"),
        this, [this] {
            viewModel.services().updateConfig(
                [](SwivraConfig &changed) { changed.enableDockHoverPreview = !changed.enableDockHoverPreview; });
        });
    menu->addSeparator();
    // The callbacks may be empty (the tests pass {}), so each is checked before it is called.
    menu->addAction(t("Open Studio", "Stüdyoyu Aç"), this, [this] {
        if (openStudio)
            openStudio();
    });
    menu->addAction(t("Quit", "Çıkış"), this, [this] {
        if (quit)
            quit();
    });
}

} // namespace swivra

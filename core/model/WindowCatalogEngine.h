#pragma once

#include "core/model/AppWindowGroup.h"
#include "core/model/DockEdge.h"
#include "core/model/TabWindowItem.h"
#include "core/model/WindowScopeFilter.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace swivra {

// Pure functions over window lists: which windows a list shows and in what order, how duplicate
// sightings of a window fold together, how windows group by application, how a selection moves,
// and where the Dock preview panel goes. No state is kept between calls and nothing touches the
// platform except string folding under the current locale, so every function is safe on any thread.
namespace WindowCatalogEngine {

// The arguments of filterWindows, named as a call reads:
// filterWindows(windows, {.query = q, .scope = WindowScopeFilter::activeAppOnly, .activePID = pid}).
struct FilterOptions
{
    QString query;
    WindowScopeFilter scope = WindowScopeFilter::allWindows;
    // Absent: the activeAppOnly scope lets every window through.
    std::optional<qint32> activePID;
    // Absent: the activeScreenOnly scope lets every window through.
    std::optional<int> activeScreenIndex;
    bool showMinimized = false;
    bool showHidden = false;
    bool minimizedOnly = false;
    // Present and non-empty: only windows of this bundle identifier, compared ignoring case.
    std::optional<QString> appBundleFilter;
    // Compared ignoring case.
    QSet<QString> excludedBundleIDs;
};

// The windows that pass the exclusions, flags and scope, in input order; with a non-blank query,
// only those that match it, best match first (equal scores keep input order). Remembers the folded
// texts of the windows it last saw on the calling thread (see WindowFilter), so filtering the same
// list again as the user types folds nothing anew.
QList<TabWindowItem> filterWindows(const QList<TabWindowItem> &windows, const FilterOptions &options);

// filterWindows with a cache of its own: the folded application name, title, both joined and
// bundle identifier of every window, kept between calls and keyed by the window's identity and
// texts, so that a window is folded once per change of its texts (or of the locale's casing)
// rather than on every keystroke. One instance serves one thread at a time.
class WindowFilter
{
public:
    WindowFilter();
    ~WindowFilter();
    WindowFilter(WindowFilter &&) noexcept;
    WindowFilter &operator=(WindowFilter &&) noexcept;

    QList<TabWindowItem> filter(const QList<TabWindowItem> &windows, const FilterOptions &options);

private:
    struct Cache;
    std::unique_ptr<Cache> cache;
};

// How well a query matches a target, higher is better: 1000 for equal text, 760–860 for a prefix,
// 500–770 for a substring, 560 when every word occurs, 10 and up for a subsequence, 100 for a
// blank query; nothing when it does not match. Case and diacritics fold under the current locale;
// lengths and offsets count user-perceived characters.
std::optional<int> fuzzyScore(QStringView query, QStringView target);

// A word starts at a character (counted in user-perceived characters) that begins the text or
// follows one of space, "-", "_", ".", "/" and ":".
bool isBoundaryBefore(qsizetype characterIndex, QStringView text);

// Orders windows by their id's rank in mruWindowIDs, then their pid's rank in mruPIDs (the first
// occurrence of a repeated entry counts; anything absent ranks last), then frontmost application
// first, then not minimized first, then previous lastFocusedOrder, then input order; and numbers
// lastFocusedOrder 0, 1, 2, ... in the result.
QList<TabWindowItem> applyMRUOrder(
    const QList<TabWindowItem> &windows, const QStringList &mruWindowIDs, const QList<qint32> &mruPIDs);

// Each window once: later sightings of a window fold into its first one (see merge()).
QList<TabWindowItem> deduplicate(const QList<TabWindowItem> &windows);
// The index of the first entry of the list that is a sighting of the same window as item.
std::optional<qsizetype> findMatchingIndex(const TabWindowItem &item, const QList<TabWindowItem> &list);
// One record from two sightings of one window.
TabWindowItem merge(const TabWindowItem &existing, const TabWindowItem &incoming);

// One group per pid, in order of first appearance, windows in input order.
QList<AppWindowGroup> groupByApp(const QList<TabWindowItem> &windows);

// Selection arithmetic over a list of count entries; all answer 0 for an empty list.
int nextIndex(int current, int count);
int previousIndex(int current, int count);
int clampSelection(int current, int count);
// Keys 1 to 9 select entries 0 to 8 when the list has them.
std::optional<int> indexForNumberShortcut(int number, int count);

// allWindows → activeAppOnly → activeScreenOnly → allWindows; includeMinimized → activeAppOnly.
WindowScopeFilter nextQuickScope(WindowScopeFilter after);

// The arguments of computeDockPopoverFrame. Frames are in global screen coordinates with the
// origin at the bottom-left corner of the primary display and y growing upward.
struct DockPopoverPlacement
{
    QRectF iconFrame;
    DockEdge dockEdge = DockEdge::bottom;
    QSizeF popoverSize;
    QRectF screenFrame;
    // Kept between the panel and the screen's edges, in points.
    double margin = 0;
};

// The preview panel's frame: 12 points beyond the icon on the side away from the Dock edge,
// centred on the icon, then pulled inside the screen by the margin.
QRectF computeDockPopoverFrame(const DockPopoverPlacement &placement);

} // namespace WindowCatalogEngine

} // namespace swivra

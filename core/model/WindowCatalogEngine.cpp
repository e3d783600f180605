#include "core/model/WindowCatalogEngine.h"

#include "core/model/FoldedText.h"
#include "core/model/FuzzyQuery.h"

#include <QHash>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace swivra {

namespace WindowCatalogEngine {

namespace {

constexpr int bundleIDPenalty = 25;

constexpr double popoverGap = 12;
constexpr double sameFrameTolerance = 28;

bool passesRules(
    const TabWindowItem &window, const FilterOptions &options, const QSet<QString> &excluded, bool filterByBundle)
{
    if (!window.bundleID.isEmpty() && !excluded.isEmpty() && excluded.contains(window.bundleID.toLower()))
        return false;
    if (window.isMinimized && !options.showMinimized && options.scope != WindowScopeFilter::includeMinimized
        && !options.minimizedOnly)
        return false;
    // Minimized windows of a hidden application stay listed.
    if (window.isHidden && !options.showHidden && !window.isMinimized)
        return false;
    if (options.minimizedOnly && !window.isMinimized)
        return false;
    if (filterByBundle && window.bundleID.compare(*options.appBundleFilter, Qt::CaseInsensitive) != 0)
        return false;
    if (options.scope == WindowScopeFilter::activeAppOnly && options.activePID && window.pid != *options.activePID)
        return false;
    if (options.scope == WindowScopeFilter::activeScreenOnly && options.activeScreenIndex
        && window.screenIndex != *options.activeScreenIndex)
        return false;
    return true;
}

QString normalisedTitle(const QString &title)
{
    return title.trimmed().toLower();
}

bool hasArea(const QRectF &frame)
{
    return frame.width() > 0 && frame.height() > 0;
}

bool framesAgree(const QRectF &a, const QRectF &b)
{
    return hasArea(a) && hasArea(b) && std::abs(a.x() - b.x()) <= sameFrameTolerance
        && std::abs(a.y() - b.y()) <= sameFrameTolerance && std::abs(a.width() - b.width()) <= sameFrameTolerance
        && std::abs(a.height() - b.height()) <= sameFrameTolerance;
}

// findMatchingIndex over a list whose normalised titles are known: titleAt(i) is that of list[i].
template<typename TitleAt>
std::optional<qsizetype> matchingIndex(
    const TabWindowItem &item, const QString &itemTitle, const QList<TabWindowItem> &list, TitleAt titleAt)
{
    if (item.windowNumber != 0) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].windowNumber == item.windowNumber)
                return i;
        }
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TabWindowItem &entry = list[i];
        if (entry.pid != item.pid)
            continue;
        if (entry.windowNumber != 0 && item.windowNumber != 0 && entry.windowNumber != item.windowNumber)
            continue;
        const QString &entryTitle = titleAt(i);
        const bool titles = !itemTitle.isEmpty() && itemTitle == entryTitle;
        const bool frames = framesAgree(item.bounds, entry.bounds);
        if ((frames && titles) || (frames && (itemTitle.isEmpty() || entryTitle.isEmpty()))
            || (titles && (item.isMinimized || entry.isMinimized)))
            return i;
    }
    return std::nullopt;
}

double area(const QRectF &frame)
{
    return frame.width() * frame.height();
}

// Dock geometry is y-up, where QRectF's top() and bottom() would read backwards: edges by axis.
double minX(const QRectF &r)
{
    return r.x();
}
double maxX(const QRectF &r)
{
    return r.x() + r.width();
}
double midX(const QRectF &r)
{
    return r.x() + r.width() / 2;
}
double minY(const QRectF &r)
{
    return r.y();
}
double maxY(const QRectF &r)
{
    return r.y() + r.height();
}
double midY(const QRectF &r)
{
    return r.y() + r.height() / 2;
}

double clampInto(double value, double lowest, double highest)
{
    return std::min(std::max(value, lowest), std::max(highest, lowest));
}

} // namespace

QList<TabWindowItem> filterWindows(const QList<TabWindowItem> &windows, const FilterOptions &options)
{
    QSet<QString> excluded;
    excluded.reserve(options.excludedBundleIDs.size());
    for (const QString &bundleID : options.excludedBundleIDs)
        excluded.insert(bundleID.toLower());
    const QString query = options.query.trimmed();
    const bool filterByBundle = options.appBundleFilter && !options.appBundleFilter->isEmpty();

    std::vector<qsizetype> survivors;
    survivors.reserve(windows.size());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (passesRules(windows[i], options, excluded, filterByBundle))
            survivors.push_back(i);
    }

    const FuzzyQuery fuzzyQuery(query);
    const FoldedText::Casing casing = fuzzyQuery.casing();
    QList<TabWindowItem> result;
    // A query that folds away entirely scores every window alike, so input order stands.
    if (fuzzyQuery.folded().isEmpty()) {
        result.reserve(qsizetype(survivors.size()));
        for (qsizetype index : survivors)
            result.append(windows[index]);
        return result;
    }

    struct Scored
    {
        int score;
        qsizetype index;
    };
    std::vector<Scored> scored;
    scored.reserve(survivors.size());
    FoldedText appName, title, joined, bundleID;
    for (qsizetype index : survivors) {
        const TabWindowItem &window = windows[index];
        appName.assign(window.appName, casing);
        title.assign(window.title, casing);
        bundleID.assign(window.bundleID, casing);

        std::optional<int> best = fuzzyQuery.score(appName);
        const auto consider = [&best](std::optional<int> candidate) {
            if (candidate && (!best || *candidate > *best))
                best = candidate;
        };
        consider(fuzzyQuery.score(title));
        // The joined text holds no unit that its two parts and a space lack, so it is only worth
        // building when those could match.
        FoldedText::UnitSet joinedUnits { appName.units()[0] | title.units()[0],
            appName.units()[1] | title.units()[1] };
        FoldedText::addUnit(joinedUnits, u' ');
        if (fuzzyQuery.mayMatch(joinedUnits)) {
            joined.assignJoined(appName, window.appName, title, window.title, casing);
            consider(fuzzyQuery.score(joined));
        }
        if (const std::optional<int> bundleScore = fuzzyQuery.score(bundleID)) {
            const int lowered = std::max(*bundleScore - bundleIDPenalty, 1);
            if (!best || lowered > *best)
                best = lowered;
        }
        if (best)
            scored.push_back({ *best, index });
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) { return a.score > b.score; });
    result.reserve(qsizetype(scored.size()));
    for (const Scored &entry : scored)
        result.append(windows[entry.index]);
    return result;
}

std::optional<int> fuzzyScore(QStringView query, QStringView target)
{
    return FuzzyQuery(query).score(target);
}

bool isBoundaryBefore(qsizetype characterIndex, QStringView text)
{
    if (characterIndex == 0)
        return true;
    if (characterIndex < 0)
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype index = 0; index < characterIndex - 1; ++index) {
        start = finder.toNextBoundary();
        if (start < 0 || start >= text.size())
            return false;
    }
    const qsizetype end = finder.toNextBoundary();
    if (end < 0)
        return false;
    return end - start == 1 && FuzzyQuery::isWordSeparator(text[start]);
}

QList<TabWindowItem> applyMRUOrder(
    const QList<TabWindowItem> &windows, const QStringList &mruWindowIDs, const QList<qint32> &mruPIDs)
{
    // Filled from the back so that the first occurrence of a repeated entry is the one kept.
    QHash<QString, int> windowRanks;
    windowRanks.reserve(mruWindowIDs.size());
    for (qsizetype i = mruWindowIDs.size() - 1; i >= 0; --i)
        windowRanks.insert(mruWindowIDs[i], int(i));
    QHash<qint32, int> pidRanks;
    pidRanks.reserve(mruPIDs.size());
    for (qsizetype i = mruPIDs.size() - 1; i >= 0; --i)
        pidRanks.insert(mruPIDs[i], int(i));

    struct Key
    {
        int windowRank;
        int pidRank;
        bool notActiveApp;
        bool minimized;
        int lastFocusedOrder;
        qsizetype position;
        auto operator<=>(const Key &) const = default;
    };
    std::vector<Key> keys;
    keys.reserve(windows.size());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const TabWindowItem &window = windows[i];
        keys.push_back({ windowRanks.value(window.id, INT_MAX), pidRanks.value(window.pid, INT_MAX),
            !window.isActiveApp, window.isMinimized, window.lastFocusedOrder, i });
    }
    // The input position is the last key, so the order is total and the sort stable.
    std::sort(keys.begin(), keys.end());

    QList<TabWindowItem> result;
    result.reserve(windows.size());
    for (qsizetype i = 0; i < qsizetype(keys.size()); ++i)
        result.append(windows[keys[i].position].withFocusOrder(int(i)));
    return result;
}

QList<TabWindowItem> deduplicate(const QList<TabWindowItem> &windows)
{
    QList<TabWindowItem> result;
    std::vector<QString> resultTitles;
    for (const TabWindowItem &window : windows) {
        const QString title = normalisedTitle(window.title);
        const auto match = matchingIndex(
            window, title, result, [&](qsizetype i) -> const QString & { return resultTitles[size_t(i)]; });
        if (match) {
            result[*match] = merge(result[*match], window);
            resultTitles[size_t(*match)] = normalisedTitle(result[*match].title);
        } else {
            result.append(window);
            resultTitles.push_back(title);
        }
    }
    return result;
}

std::optional<qsizetype> findMatchingIndex(const TabWindowItem &item, const QList<TabWindowItem> &list)
{
    QString entryTitle;
    return matchingIndex(item, normalisedTitle(item.title), list, [&](qsizetype i) -> const QString & {
        entryTitle = normalisedTitle(list[i].title);
        return entryTitle;
    });
}

TabWindowItem merge(const TabWindowItem &existing, const TabWindowItem &incoming)
{
    const quint32 windowNumber = existing.windowNumber != 0 ? existing.windowNumber : incoming.windowNumber;
    const QString existingTitle = existing.title.trimmed();
    const QString incomingTitle = incoming.title.trimmed();
    const bool takeIncomingTitle = existingTitle.isEmpty()
        || FoldedText::characterCount(existingTitle) < FoldedText::characterCount(incomingTitle);
    return TabWindowItem({
        // Empty lets the identity rule form "cg-<number>", or an "ax-" id when existing has none.
        .id = windowNumber != 0 ? QString() : existing.id,
        .windowNumber = windowNumber,
        .pid = existing.pid,
        .appName = existing.appName.isEmpty() ? incoming.appName : existing.appName,
        .bundleID = existing.bundleID.isEmpty() ? incoming.bundleID : existing.bundleID,
        .title = takeIncomingTitle ? incomingTitle : existingTitle,
        .bounds = area(incoming.bounds) > area(existing.bounds) ? incoming.bounds : existing.bounds,
        .isMinimized = existing.isMinimized || incoming.isMinimized,
        .isHidden = existing.isHidden || incoming.isHidden,
        .isActiveApp = existing.isActiveApp || incoming.isActiveApp,
        .screenIndex = existing.bounds.width() > 0 ? existing.screenIndex : incoming.screenIndex,
        .lastFocusedOrder = std::min(existing.lastFocusedOrder, incoming.lastFocusedOrder),
        .axWindowIndex = existing.axWindowIndex ? existing.axWindowIndex : incoming.axWindowIndex,
    });
}

QList<AppWindowGroup> groupByApp(const QList<TabWindowItem> &windows)
{
    QList<AppWindowGroup> groups;
    QHash<qint32, qsizetype> groupOfPID;
    for (const TabWindowItem &window : windows) {
        const auto found = groupOfPID.constFind(window.pid);
        if (found != groupOfPID.cend()) {
            groups[*found].windows.append(window);
            continue;
        }
        groupOfPID.insert(window.pid, groups.size());
        groups.append(
            { .bundleID = window.bundleID, .appName = window.appName, .pid = window.pid, .windows = { window } });
    }
    return groups;
}

// Wide arithmetic keeps a selection near INT_MAX from overflowing.
int nextIndex(int current, int count)
{
    if (count < 1 || current < 0)
        return 0;
    return int((qint64(current) + 1) % count);
}

int previousIndex(int current, int count)
{
    if (count < 1)
        return 0;
    if (current < 0 || current >= count)
        return count - 1;
    return int((qint64(current) - 1 + count) % count);
}

int clampSelection(int current, int count)
{
    if (count < 1)
        return 0;
    return std::clamp(current, 0, count - 1);
}

std::optional<int> indexForNumberShortcut(int number, int count)
{
    if (number >= 1 && number <= 9 && number - 1 < count)
        return number - 1;
    return std::nullopt;
}

WindowScopeFilter nextQuickScope(WindowScopeFilter after)
{
    switch (after) {
    case WindowScopeFilter::allWindows:
        return WindowScopeFilter::activeAppOnly;
    case WindowScopeFilter::activeAppOnly:
        return WindowScopeFilter::activeScreenOnly;
    case WindowScopeFilter::activeScreenOnly:
        return WindowScopeFilter::allWindows;
    case WindowScopeFilter::includeMinimized:
        return WindowScopeFilter::activeAppOnly;
    }
    return WindowScopeFilter::activeAppOnly;
}

QRectF computeDockPopoverFrame(const DockPopoverPlacement &placement)
{
    // Frames with a negative size describe the same area as their normalised form.
    const QRectF icon = placement.iconFrame.normalized();
    const QRectF screen = placement.screenFrame.normalized();
    const double width = placement.popoverSize.width();
    const double height = placement.popoverSize.height();
    const double margin = placement.margin;

    double x = 0;
    double y = 0;
    switch (placement.dockEdge) {
    case DockEdge::bottom:
        x = midX(icon) - width / 2;
        y = maxY(icon) + popoverGap;
        break;
    case DockEdge::left:
        x = maxX(icon) + popoverGap;
        y = midY(icon) - height / 2;
        break;
    case DockEdge::right:
        x = minX(icon) - width - popoverGap;
        y = midY(icon) - height / 2;
        break;
    }
    x = clampInto(x, minX(screen) + margin, maxX(screen) - width - margin);
    y = clampInto(y, minY(screen) + margin, maxY(screen) - height - margin);
    return QRectF(x, y, width, height);
}

} // namespace WindowCatalogEngine

} // namespace swivra

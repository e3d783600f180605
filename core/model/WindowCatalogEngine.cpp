#include "core/model/WindowCatalogEngine.h"

#include "core/model/FoldedText.h"
#include "core/model/FuzzyQuery.h"
#include "kit/text/QuorGraphemes.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace swivra {

namespace WindowCatalogEngine {

namespace {

constexpr int bundleIDPenalty = 25;
// The most a bundle identifier can score: equal to the query, less its penalty.
constexpr int exactBundleScore = 1000 - bundleIDPenalty;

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

// The folds of one window's texts, and the texts they were made from (sharing the window's data,
// so that an unchanged text is told by its address).
struct WindowFolds
{
    QString appName;
    QString title;
    QString bundleID;
    FoldedText::Casing casing = FoldedText::Casing::standard;
    bool folded = false;
    FoldedText appNameFold;
    FoldedText titleFold;
    FoldedText joinedFold;
    FoldedText bundleIDFold;
    // The units of all four folds.
    FoldedText::UnitSet units {};
    // Every character of the four folds folded to one unit, so that a match of a query covers
    // whole characters wherever it stops.
    bool singleUnit = true;
    // Matched nothing of the filter's last query.
    bool unmatched = false;
};

bool sameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

bool foldsOf(const WindowFolds &folds, const TabWindowItem &window)
{
    return sameText(folds.title, window.title) && sameText(folds.appName, window.appName)
        && sameText(folds.bundleID, window.bundleID);
}

void fold(WindowFolds &folds, FoldedText::Casing casing)
{
    folds.casing = casing;
    folds.folded = true;
    folds.appNameFold.assign(folds.appName, casing);
    folds.titleFold.assign(folds.title, casing);
    folds.joinedFold.assign(QString(folds.appName + u' ' + folds.title), casing);
    folds.bundleIDFold.assign(folds.bundleID, casing);
    folds.units = {};
    folds.singleUnit = true;
    for (const FoldedText *part : { &folds.appNameFold, &folds.titleFold, &folds.joinedFold, &folds.bundleIDFold }) {
        folds.units[0] |= part->units()[0];
        folds.units[1] |= part->units()[1];
        folds.singleUnit = folds.singleUnit && part->hasSingleUnitCharacters();
    }
}

// Ranks (score, index) pairs best first, equal scores in index order. Scores are small integers, so
// a counting sort does it in linear time; a few matches are sorted directly.
void rank(std::vector<std::pair<int, qsizetype>> &scored)
{
    constexpr int countingRange = 4096;
    const auto byScore = [](const auto &a, const auto &b) { return a.first > b.first; };
    const bool smallScores = std::all_of(
        scored.begin(), scored.end(), [](const auto &entry) { return entry.first >= 0 && entry.first < countingRange; });
    if (scored.size() < 64 || !smallScores) {
        std::stable_sort(scored.begin(), scored.end(), byScore);
        return;
    }
    thread_local std::vector<qsizetype> slots;
    thread_local std::vector<std::pair<int, qsizetype>> sorted;
    slots.assign(countingRange + 1, 0);
    for (const auto &entry : scored)
        ++slots[size_t(countingRange - entry.first)];
    qsizetype next = 0;
    for (qsizetype &slot : slots) {
        const qsizetype count = slot;
        slot = next;
        next += count;
    }
    sorted.resize(scored.size());
    for (const auto &entry : scored)
        sorted[size_t(slots[size_t(countingRange - entry.first)]++)] = entry;
    scored.swap(sorted);
}

} // namespace

struct WindowFilter::Cache
{
    // Parallel to the window list of the last call.
    std::vector<WindowFolds> windows;
    // That list, shared: while the caller's list still shares its data, nothing has changed.
    QList<TabWindowItem> list;
    // The last query, folded, while every unmatched flag was found under it or under a query it
    // extends.
    std::optional<std::u16string> lastQuery;
    FoldedText::Casing lastCasing = FoldedText::Casing::standard;

    // A query that extends the last one by whole characters matches no window that the last one
    // did not, when every character of the window's texts folds to one unit: a match of any kind
    // for it gives one, of the same or an earlier rule, for the last. (Not so where a character
    // folds to several: "mas" matches nothing of "Maß", "mass" matches it.)
    bool narrowsLastQuery(const FoldedText &query, FoldedText::Casing casing) const
    {
        if (!lastQuery || casing != lastCasing)
            return false;
        const QStringView previous(lastQuery->data(), qsizetype(lastQuery->size()));
        const QStringView current = query.text();
        return current.size() >= previous.size() && std::equal(previous.begin(), previous.end(), current.begin())
            && query.characterStartingAt(previous.size()) >= 0;
    }

    // Lines the cache up with a new list: entries of windows whose texts are unchanged are kept,
    // found by position or else by id; other windows get an entry to be folded when first needed.
    void align(const QList<TabWindowItem> &newList)
    {
        if (newList.constData() == list.constData() && newList.size() == list.size()
            && qsizetype(windows.size()) == list.size())
            return;
        list = newList;
        alignTo(newList);
    }

    void alignTo(const QList<TabWindowItem> &list)
    {
        const qsizetype count = list.size();
        bool aligned = qsizetype(windows.size()) == count;
        for (qsizetype i = 0; aligned && i < count; ++i)
            aligned = foldsOf(windows[size_t(i)], list[i]);
        if (aligned)
            return;
        QHash<QString, qsizetype> byID;
        std::vector<bool> taken(windows.size(), false);
        std::vector<WindowFolds> next(static_cast<size_t>(count));
        for (qsizetype i = 0; i < count; ++i) {
            const TabWindowItem &window = list[i];
            qsizetype from = -1;
            if (i < qsizetype(windows.size()) && !taken[size_t(i)] && foldsOf(windows[size_t(i)], window)) {
                from = i;
            } else {
                if (byID.isEmpty()) {
                    for (qsizetype j = qsizetype(windows.size()) - 1; j >= 0; --j)
                        byID.insert(previousIDs[size_t(j)], j);
                }
                const qsizetype j = byID.value(window.id, -1);
                if (j >= 0 && !taken[size_t(j)] && foldsOf(windows[size_t(j)], window))
                    from = j;
            }
            if (from >= 0) {
                taken[size_t(from)] = true;
                next[size_t(i)] = std::move(windows[size_t(from)]);
            } else {
                next[size_t(i)].appName = window.appName;
                next[size_t(i)].title = window.title;
                next[size_t(i)].bundleID = window.bundleID;
            }
        }
        windows = std::move(next);
        lastQuery.reset();
        previousIDs.resize(size_t(count));
        for (qsizetype i = 0; i < count; ++i)
            previousIDs[size_t(i)] = list[i].id;
    }

    std::vector<QString> previousIDs;
};

WindowFilter::WindowFilter()
    : cache(std::make_unique<Cache>())
{ }
WindowFilter::~WindowFilter() = default;
WindowFilter::WindowFilter(WindowFilter &&) noexcept = default;
WindowFilter &WindowFilter::operator=(WindowFilter &&) noexcept = default;

QList<TabWindowItem> WindowFilter::filter(const QList<TabWindowItem> &windows, const FilterOptions &options)
{
    QSet<QString> excluded;
    excluded.reserve(options.excludedBundleIDs.size());
    for (const QString &bundleID : options.excludedBundleIDs)
        excluded.insert(bundleID.toLower());
    const bool filterByBundle = options.appBundleFilter && !options.appBundleFilter->isEmpty();

    std::vector<qsizetype> survivors;
    survivors.reserve(size_t(windows.size()));
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (passesRules(windows[i], options, excluded, filterByBundle))
            survivors.push_back(i);
    }

    const FuzzyQuery fuzzyQuery(options.query);
    QList<TabWindowItem> result;
    // A query that folds away entirely scores every window alike, so input order stands.
    if (fuzzyQuery.folded().isEmpty()) {
        result.reserve(qsizetype(survivors.size()));
        for (qsizetype index : survivors)
            result.append(windows[index]);
        return result;
    }

    const FoldedText::Casing casing = fuzzyQuery.casing();
    const int subsequenceCeiling = fuzzyQuery.subsequenceCeiling();
    cache->align(windows);
    const bool narrows = cache->narrowsLastQuery(fuzzyQuery.folded(), casing);
    if (!narrows) {
        for (WindowFolds &folds : cache->windows)
            folds.unmatched = false;
    }
    cache->lastQuery = std::u16string(fuzzyQuery.folded().text().utf16(), size_t(fuzzyQuery.folded().text().size()));
    cache->lastCasing = casing;
    std::vector<std::pair<int, qsizetype>> scored;
    scored.reserve(survivors.size());
    for (qsizetype index : survivors) {
        WindowFolds &folds = cache->windows[size_t(index)];
        if (folds.unmatched)
            continue;
        if (!folds.folded || folds.casing != casing)
            fold(folds, casing);
        folds.unmatched = folds.singleUnit;
        if (!fuzzyQuery.mayMatch(folds.units))
            continue;
        std::optional<int> best = fuzzyQuery.score(folds.appNameFold);
        const auto consider = [&best](std::optional<int> candidate) {
            if (candidate && (!best || *candidate > *best))
                best = candidate;
        };
        consider(fuzzyQuery.score(folds.titleFold));
        // Without a space in the query the joined text can only do better by a subsequence that
        // spans both parts.
        if (!best || fuzzyQuery.hasSpace() || *best < subsequenceCeiling)
            consider(fuzzyQuery.score(folds.joinedFold));
        const bool bundleMayWin = !best || *best < exactBundleScore;
        if (const std::optional<int> bundleScore = bundleMayWin ? fuzzyQuery.score(folds.bundleIDFold) : std::nullopt)
            consider(std::max(*bundleScore - bundleIDPenalty, 1));
        if (best) {
            folds.unmatched = false;
            scored.emplace_back(*best, index);
        }
    }
    rank(scored);
    result.reserve(qsizetype(scored.size()));
    for (const auto &entry : scored)
        result.append(windows[entry.second]);
    return result;
}

QList<TabWindowItem> filterWindows(const QList<TabWindowItem> &windows, const FilterOptions &options)
{
    thread_local WindowFilter filter;
    return filter.filter(windows, options);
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
    std::vector<qsizetype> ends;
    quorCharacterEnds(text, characterIndex, ends);
    if (qsizetype(ends.size()) < characterIndex || ends.back() >= text.size())
        return false;
    const qsizetype start = characterIndex >= 2 ? ends[size_t(characterIndex - 2)] : 0;
    return ends.back() - start == 1 && FuzzyQuery::isWordSeparator(text[start]);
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
        || quorCharacterCount(existingTitle) < quorCharacterCount(incomingTitle);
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

#include "core/model/WindowCatalogEngine.h"

#include "core/model/FuzzyQuery.h"
#include "kit/text/QuorFoldedText.h"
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

// The rules on a window's bundle identifier: not excluded, and the one asked for when one is.
bool bundleAllowed(
    const QString &bundleID, const FilterOptions &options, const QSet<QString> &excluded, bool filterByBundle)
{
    if (!bundleID.isEmpty() && !excluded.isEmpty() && excluded.contains(bundleID.toLower()))
        return false;
    if (filterByBundle && bundleID.compare(*options.appBundleFilter, Qt::CaseInsensitive) != 0)
        return false;
    return true;
}

// The other rules, on what they read of a window (a TabWindowItem or a filter's copy of it).
template<typename Window> bool passesOtherRules(const Window &window, const FilterOptions &options)
{
    if (window.isMinimized && !options.showMinimized && options.scope != WindowScopeFilter::includeMinimized
        && !options.minimizedOnly)
        return false;
    // Minimized windows of a hidden application stay listed.
    if (window.isHidden && !options.showHidden && !window.isMinimized)
        return false;
    if (options.minimizedOnly && !window.isMinimized)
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

// Whether `entry` (normalised title `entryTitle`) is another sighting of `item`, other than by an
// equal window number.
bool isSightingOf(
    const TabWindowItem &item, const QString &itemTitle, const TabWindowItem &entry, const QString &entryTitle)
{
    if (entry.pid != item.pid)
        return false;
    if (entry.windowNumber != 0 && item.windowNumber != 0 && entry.windowNumber != item.windowNumber)
        return false;
    const bool titles = !itemTitle.isEmpty() && itemTitle == entryTitle;
    const bool frames = framesAgree(item.bounds, entry.bounds);
    return (frames && titles) || (frames && (itemTitle.isEmpty() || entryTitle.isEmpty()))
        || (titles && (item.isMinimized || entry.isMinimized));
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
        if (isSightingOf(item, itemTitle, list[i], titleAt(i)))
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

// Folded texts end to end in one buffer, so that scoring a list walks memory in order instead of
// chasing a heap block per text.
class FoldStore
{
public:
    // Where one folded text lies in the store, and what it holds.
    struct Fold
    {
        qsizetype at = 0;
        // The first of its character starts in the store, or -1 when every character is one unit.
        qsizetype startsAt = -1;
        // Its pair summary in the store.
        quint32 pairsAt = 0;
        quint16 size = 0;
        quint16 length = 0;
        bool truncated = false;
        QuorFoldedText::UnitSet units {};
    };
    static_assert(QuorFoldedText::targetLimits.units <= 0xffff && QuorFoldedText::targetLimits.characters <= 0xffff);

    Fold add(const QuorFoldedText &text)
    {
        const QStringView folded = text.text();
        return append(folded.utf16(), folded.size(), text.view(), text.units(), FuzzyQuery::pairsOf(folded));
    }
    Fold copy(const FoldStore &from, const Fold &fold)
    {
        return append(from.units.data() + fold.at, fold.size, from.view(fold), fold.units, from.pairs(fold));
    }

    // Valid until the next add or copy.
    QuorFoldedTextView view(const Fold &fold) const
    {
        return QuorFoldedTextView(units.data() + fold.at, fold.size,
            fold.startsAt < 0 ? nullptr : starts.data() + fold.startsAt, fold.length, fold.truncated);
    }

    const FuzzyQuery::PairSet &pairs(const Fold &fold) const { return pairSets[fold.pairsAt]; }

    void reserve(size_t unitCount, size_t foldCount)
    {
        units.reserve(unitCount);
        pairSets.reserve(foldCount);
    }

private:
    Fold append(const char16_t *data, qsizetype size, const QuorFoldedTextView &source,
        const QuorFoldedText::UnitSet &set, const FuzzyQuery::PairSet &pairs)
    {
        Fold fold { .at = qsizetype(units.size()),
            .pairsAt = quint32(pairSets.size()),
            .size = quint16(size),
            .length = quint16(source.length()),
            .truncated = source.isTruncated(),
            .units = set };
        pairSets.push_back(pairs);
        units.append(data, size_t(size));
        if (!source.hasSingleUnitCharacters()) {
            fold.startsAt = qsizetype(starts.size());
            for (qsizetype i = 0; i <= source.length(); ++i)
                starts.push_back(source.characterStart(i));
        }
        return fold;
    }

    std::u16string units;
    std::vector<qsizetype> starts;
    // Kept apart from the folds: read only for a text whose units may match.
    std::vector<FuzzyQuery::PairSet> pairSets;
};

// What filtering reads of every window on every call, kept small and in one array; the folds of a
// window's own texts lie in another (see WindowFolds), read only for windows that may match. The
// application name and bundle identifier are shared by every window of an application: they are
// folded, checked and scored once per distinct text.
struct WindowSlot
{
    // The units of all four folds.
    QuorFoldedText::UnitSet units {};
    // Indices of the distinct texts.
    quint32 appName = 0;
    quint32 bundleID = 0;
    qint32 pid = 0;
    int screenIndex = 0;
    bool isMinimized = false;
    bool isHidden = false;
    // Every character of the four folds folded to one unit, so that a match of a query covers
    // whole characters wherever it stops.
    bool singleUnit = true;
    // Matched nothing of the filter's last query.
    bool unmatched = false;

    void takeFacts(const TabWindowItem &window)
    {
        pid = window.pid;
        screenIndex = window.screenIndex;
        isMinimized = window.isMinimized;
        isHidden = window.isHidden;
    }
};

struct WindowFolds
{
    FoldStore::Fold title;
    // The application name, a space and the title.
    FoldStore::Fold joined;
};

// The texts a window's slot was made from (sharing the window's data, so that an unchanged text is
// told by its address).
struct SlotSource
{
    QString id;
    QString appName;
    QString title;
    QString bundleID;
};

bool sameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

bool madeFrom(const SlotSource &source, const TabWindowItem &window)
{
    return sameText(source.title, window.title) && sameText(source.appName, window.appName)
        && sameText(source.bundleID, window.bundleID);
}

// The folds of a window list: one slot per window, the folds themselves in one store.
struct ListFolds
{
    QuorFoldedText::Casing casing = QuorFoldedText::Casing::standard;
    FoldStore store;
    std::vector<WindowSlot> slots;
    std::vector<WindowFolds> windowFolds;
    std::vector<SlotSource> sources;
    // Distinct application names and bundle identifiers, their folds, and their indices by text.
    QStringList distinctTexts;
    std::vector<FoldStore::Fold> distinct;
    QHash<QString, quint32> distinctByText;

    // The distinct text for `text`, its fold taken from `previous` when it has it, else made.
    quint32 distinctText(const QString &text, const ListFolds *previous, QuorFoldedText &scratch)
    {
        const auto found = distinctByText.constFind(text);
        if (found != distinctByText.cend())
            return *found;
        const auto before = previous ? previous->distinctByText.constFind(text) : distinctByText.cend();
        if (previous && before != previous->distinctByText.cend()) {
            distinct.push_back(store.copy(previous->store, previous->distinct[*before]));
        } else {
            scratch.assign(text, casing);
            distinct.push_back(store.add(scratch));
        }
        distinctTexts.append(text);
        distinctByText.insert(text, quint32(distinct.size() - 1));
        return quint32(distinct.size() - 1);
    }
};

// Ranks (score, index) pairs best first, equal scores in index order. Scores are small integers, so
// a counting sort does it in linear time; a few matches are sorted directly.
void rank(std::vector<std::pair<int, qsizetype>> &scored)
{
    constexpr int countingRange = 4096;
    const auto byScore = [](const auto &a, const auto &b) { return a.first > b.first; };
    const bool smallScores = std::all_of(scored.begin(), scored.end(),
        [](const auto &entry) { return entry.first >= 0 && entry.first < countingRange; });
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
    // The folds of the window list of the last call, slot i for window i.
    ListFolds folds;
    // That list, shared: while the caller's list still shares its data, nothing has changed.
    QList<TabWindowItem> list;
    // The last query, folded, while every unmatched flag was found under it or under a query it
    // extends.
    std::optional<std::u16string> lastQuery;
    QuorFoldedText::Casing lastCasing = QuorFoldedText::Casing::standard;
    // Kept between calls for their capacity.
    std::vector<std::pair<int, qsizetype>> scored;
    // Per call, for each distinct application name and bundle identifier once needed: whether the
    // bundle rules let it through, its score.
    std::vector<qint8> distinctAllowed;
    std::vector<int> distinctScores;
    QuorFoldedText scratch;
    std::u16string joined;

    // A query that extends the last one by whole characters matches no window that the last one
    // did not, when every character of the window's texts folds to one unit: a match of any kind
    // for it gives one, of the same or an earlier rule, for the last. (Not so where a character
    // folds to several: "mas" matches nothing of "Maß", "mass" matches it.)
    bool narrowsLastQuery(const QuorFoldedText &query, QuorFoldedText::Casing casing) const
    {
        if (!lastQuery || casing != lastCasing)
            return false;
        const QStringView previous(lastQuery->data(), qsizetype(lastQuery->size()));
        const QStringView current = query.text();
        return current.size() >= previous.size() && std::equal(previous.begin(), previous.end(), current.begin())
            && query.characterStartingAt(previous.size()) >= 0;
    }

    // Lines the slots up with a new list (or a new casing): the folds of windows whose texts are
    // unchanged are kept, found by position or else by id; other windows are folded.
    void align(const QList<TabWindowItem> &newList, QuorFoldedText::Casing casing)
    {
        const qsizetype count = newList.size();
        if (casing == folds.casing && newList.constData() == list.constData() && count == list.size()
            && qsizetype(folds.slots.size()) == count)
            return;
        list = newList;
        bool aligned = casing == folds.casing && qsizetype(folds.slots.size()) == count;
        for (qsizetype i = 0; aligned && i < count; ++i)
            aligned = madeFrom(folds.sources[size_t(i)], newList[i]);
        if (!aligned) {
            rebuild(newList, casing);
            return;
        }
        // Same texts; the rest of each window may have changed.
        for (qsizetype i = 0; i < count; ++i)
            folds.slots[size_t(i)].takeFacts(newList[i]);
    }

    void rebuild(const QList<TabWindowItem> &windows, QuorFoldedText::Casing casing)
    {
        const ListFolds previous = std::exchange(folds, ListFolds { .casing = casing });
        const bool reuse = previous.casing == casing;
        const qsizetype count = windows.size();
        folds.slots.resize(size_t(count));
        folds.windowFolds.resize(size_t(count));
        folds.sources.resize(size_t(count));
        size_t unitGuess = 0;
        for (const TabWindowItem &window : windows)
            unitGuess += size_t(2 * window.title.size() + window.appName.size() + 1);
        folds.store.reserve(std::min<size_t>(unitGuess, size_t(count) * 2048), size_t(count) * 2 + 64);

        QHash<QString, qsizetype> previousByID;
        std::vector<bool> taken(reuse ? previous.slots.size() : 0, false);
        for (qsizetype i = 0; i < count; ++i) {
            const TabWindowItem &window = windows[i];
            qsizetype from = -1;
            if (reuse) {
                if (i < qsizetype(previous.slots.size()) && !taken[size_t(i)]
                    && madeFrom(previous.sources[size_t(i)], window)) {
                    from = i;
                } else {
                    if (previousByID.isEmpty()) {
                        for (qsizetype j = qsizetype(previous.slots.size()) - 1; j >= 0; --j)
                            previousByID.insert(previous.sources[size_t(j)].id, j);
                    }
                    const qsizetype j = previousByID.value(window.id, -1);
                    if (j >= 0 && !taken[size_t(j)] && madeFrom(previous.sources[size_t(j)], window))
                        from = j;
                }
            }
            WindowSlot &slot = folds.slots[size_t(i)];
            WindowFolds &own = folds.windowFolds[size_t(i)];
            const ListFolds *source = reuse ? &previous : nullptr;
            slot.appName = folds.distinctText(window.appName, source, scratch);
            slot.bundleID = folds.distinctText(window.bundleID, source, scratch);
            if (from >= 0) {
                taken[size_t(from)] = true;
                const WindowFolds &before = previous.windowFolds[size_t(from)];
                own.title = folds.store.copy(previous.store, before.title);
                own.joined = folds.store.copy(previous.store, before.joined);
            } else {
                scratch.assign(window.title, casing);
                own.title = folds.store.add(scratch);
                joined.assign(
                    reinterpret_cast<const char16_t *>(window.appName.utf16()), size_t(window.appName.size()));
                joined.push_back(u' ');
                joined.append(reinterpret_cast<const char16_t *>(window.title.utf16()), size_t(window.title.size()));
                scratch.assign(QStringView(joined.data(), qsizetype(joined.size())), casing);
                own.joined = folds.store.add(scratch);
            }
            slot.units = {};
            slot.singleUnit = true;
            for (const FoldStore::Fold *part :
                { &folds.distinct[slot.appName], &own.title, &own.joined, &folds.distinct[slot.bundleID] }) {
                slot.units[0] |= part->units[0];
                slot.units[1] |= part->units[1];
                slot.singleUnit = slot.singleUnit && part->startsAt < 0;
            }
            slot.takeFacts(window);
            folds.sources[size_t(i)] = { window.id, window.appName, window.title, window.bundleID };
        }
        lastQuery.reset();
    }
};

WindowFilter::WindowFilter()
    : cache(std::make_unique<Cache>())
{ }
WindowFilter::~WindowFilter() = default;
WindowFilter::WindowFilter(WindowFilter &&) noexcept = default;
WindowFilter &WindowFilter::operator=(WindowFilter &&) noexcept = default;

QList<TabWindowItem> WindowFilter::filter(const QList<TabWindowItem> &windows, const FilterOptions &options)
{
    const QList<qsizetype> indices = matchIndices(windows, options);
    QList<TabWindowItem> result;
    result.reserve(indices.size());
    for (const qsizetype index : indices)
        result.append(windows[index]);
    return result;
}

QList<qsizetype> WindowFilter::matchIndices(const QList<TabWindowItem> &windows, const FilterOptions &options)
{
    QSet<QString> excluded;
    excluded.reserve(options.excludedBundleIDs.size());
    for (const QString &bundleID : options.excludedBundleIDs)
        excluded.insert(bundleID.toLower());
    const bool filterByBundle = options.appBundleFilter && !options.appBundleFilter->isEmpty();

    const FuzzyQuery fuzzyQuery(options.query);
    // A query that folds away entirely scores every window alike, so input order stands.
    if (fuzzyQuery.folded().isEmpty()) {
        QList<qsizetype> result;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            const TabWindowItem &window = windows[i];
            if (bundleAllowed(window.bundleID, options, excluded, filterByBundle) && passesOtherRules(window, options))
                result.append(i);
        }
        return result;
    }

    const QuorFoldedText::Casing casing = fuzzyQuery.casing();
    cache->align(windows, casing);
    ListFolds &folds = cache->folds;
    const bool narrows = cache->narrowsLastQuery(fuzzyQuery.folded(), casing);
    if (!narrows) {
        for (WindowSlot &slot : folds.slots)
            slot.unmatched = false;
    }
    cache->lastQuery = std::u16string(fuzzyQuery.folded().text().utf16(), size_t(fuzzyQuery.folded().text().size()));
    cache->lastCasing = casing;

    // Per distinct text: whether its bundle rules pass (unknown, no, yes), and its score (unknown,
    // or the score: FuzzyQuery::noMatch when it does not match).
    constexpr int notScored = -1;
    constexpr int noMatch = FuzzyQuery::noMatch;
    std::vector<qint8> &distinctAllowed = cache->distinctAllowed;
    distinctAllowed.assign(folds.distinct.size(), -1);
    std::vector<int> &distinctScores = cache->distinctScores;
    distinctScores.assign(folds.distinct.size(), notScored);
    const FoldStore &store = folds.store;
    const auto scoreFold = [&](const FoldStore::Fold &fold) -> int {
        if (!fuzzyQuery.mayMatch(fold.units))
            return noMatch;
        return fuzzyQuery.scoreOrZero(store.view(fold), &store.pairs(fold));
    };
    const auto scoreDistinct = [&](quint32 text) -> int {
        int &known = distinctScores[text];
        if (known == notScored)
            known = scoreFold(folds.distinct[text]);
        return known;
    };

    std::vector<std::pair<int, qsizetype>> &scored = cache->scored;
    scored.clear();
    const qsizetype count = qsizetype(folds.slots.size());
    for (qsizetype index = 0; index < count; ++index) {
        WindowSlot &slot = folds.slots[size_t(index)];
        if (!passesOtherRules(slot, options))
            continue;
        qint8 &allowed = distinctAllowed[slot.bundleID];
        if (allowed < 0)
            allowed = bundleAllowed(folds.distinctTexts[slot.bundleID], options, excluded, filterByBundle) ? 1 : 0;
        if (!allowed || slot.unmatched)
            continue;
        slot.unmatched = slot.singleUnit;
        if (!fuzzyQuery.mayMatch(slot.units))
            continue;
        // Every match scores above noMatch, so the best is the plain maximum.
        const WindowFolds &own = folds.windowFolds[size_t(index)];
        int best = std::max(scoreDistinct(slot.appName), scoreFold(own.title));
        const FoldStore::Fold &name = folds.distinct[slot.appName];
        if (fuzzyQuery.joinedMayScoreHigher(best, name.units, name.length))
            best = std::max(best, scoreFold(own.joined));
        if (best < exactBundleScore) {
            if (const int bundleScore = scoreDistinct(slot.bundleID); bundleScore != noMatch)
                best = std::max(best, std::max(bundleScore - bundleIDPenalty, 1));
        }
        if (best != noMatch) {
            slot.unmatched = false;
            scored.emplace_back(best, index);
        }
    }
    rank(scored);
    QList<qsizetype> result(qsizetype(scored.size()));
    for (size_t i = 0; i < scored.size(); ++i)
        result[qsizetype(i)] = scored[i].second;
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
    // The same first match as findMatchingIndex over the result so far, without scanning all of
    // it for each window (a thousand windows of one process would make a million comparisons):
    // a window with a number matches the entry with that number, else only an entry of its
    // process that has none; a window without one, any entry of its process.
    QList<TabWindowItem> result;
    std::vector<QString> resultTitles;
    QHash<quint32, qsizetype> byNumber;
    QHash<qint32, std::vector<qsizetype>> byPid;
    QHash<qint32, std::vector<qsizetype>> unnumberedByPid;
    const auto firstSighting = [&](const TabWindowItem &window, const QString &title) -> std::optional<qsizetype> {
        if (window.windowNumber != 0) {
            if (const auto found = byNumber.constFind(window.windowNumber); found != byNumber.cend())
                return *found;
        }
        const auto candidates = (window.windowNumber != 0 ? unnumberedByPid : byPid).constFind(window.pid);
        if (candidates == (window.windowNumber != 0 ? unnumberedByPid : byPid).cend())
            return std::nullopt;
        for (qsizetype i : *candidates) {
            if (isSightingOf(window, title, result[i], resultTitles[size_t(i)]))
                return i;
        }
        return std::nullopt;
    };
    for (const TabWindowItem &window : windows) {
        const QString title = normalisedTitle(window.title);
        if (const auto match = firstSighting(window, title)) {
            const qsizetype i = *match;
            const bool hadNumber = result[i].windowNumber != 0;
            result[i] = merge(result[i], window);
            resultTitles[size_t(i)] = normalisedTitle(result[i].title);
            if (!hadNumber && result[i].windowNumber != 0) {
                byNumber.insert(result[i].windowNumber, i);
                std::erase(unnumberedByPid[result[i].pid], i);
            }
        } else {
            const qsizetype i = result.size();
            result.append(window);
            resultTitles.push_back(title);
            byPid[window.pid].push_back(i);
            if (window.windowNumber != 0)
                byNumber.insert(window.windowNumber, i);
            else
                unnumberedByPid[window.pid].push_back(i);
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
    const bool takeIncomingTitle
        = existingTitle.isEmpty() || quorCharacterCount(existingTitle) < quorCharacterCount(incomingTitle);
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

#include "core/model/WindowCatalogEngine.h"

#include "core/model/FoldedText.h"

#include <QHash>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace WindowCatalogEngine {

namespace {

constexpr int blankQueryScore = 100;
constexpr int exactScore = 1000;
constexpr int prefixScore = 860;
constexpr qsizetype prefixPenaltyCap = 100;
constexpr int boundarySubstringScore = 770;
constexpr int innerSubstringScore = 680;
constexpr qsizetype substringPenaltyCap = 180;
constexpr int allWordsScore = 560;
constexpr int subsequenceBase = 260;
constexpr int subsequenceRunWeight = 28;
constexpr int subsequenceBoundaryWeight = 20;
constexpr qsizetype subsequenceLatePenaltyCap = 120;
constexpr int subsequenceFloor = 10;
constexpr int bundleIDPenalty = 25;

constexpr double popoverGap = 12;
constexpr double sameFrameTolerance = 28;

bool isWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'-':
    case u'_':
    case u'.':
    case u'/':
    case u':':
        return true;
    default:
        return false;
    }
}

bool startsWord(const FoldedText &text, qsizetype index)
{
    if (index == 0)
        return true;
    const QStringView previous = text.character(index - 1);
    return previous.size() == 1 && isWordSeparator(previous.front());
}

// The character index of the first occurrence of needle in text that begins and ends on
// character boundaries, or -1. Searching UTF-16 units first keeps the common case fast.
qsizetype findWhole(const FoldedText &text, QStringView needle)
{
    const QStringView haystack = text.text();
    for (qsizetype from = 0;;) {
        const qsizetype unit = haystack.indexOf(needle, from);
        if (unit < 0)
            return -1;
        const qsizetype start = text.characterStartingAt(unit);
        if (start >= 0 && text.characterStartingAt(unit + needle.size()) >= 0)
            return start;
        from = unit + 1;
    }
}

// A query folded once per search, with its space-separated words.
struct PreparedQuery
{
    PreparedQuery(QStringView query, FoldedText::Casing casing)
        : folded(query, casing)
    {
        const QStringView text = folded.text();
        qsizetype wordStart = 0;
        const qsizetype length = folded.length();
        for (qsizetype index = 0; index <= length; ++index) {
            const bool atEnd = index == length;
            if (!atEnd && folded.character(index) != u" ")
                continue;
            const qsizetype unit = atEnd ? text.size() : folded.character(index).data() - text.data();
            if (unit > wordStart)
                words.push_back(text.mid(wordStart, unit - wordStart));
            wordStart = unit + 1;
        }
    }
    PreparedQuery(const PreparedQuery &) = delete;
    PreparedQuery &operator=(const PreparedQuery &) = delete;

    FoldedText folded;
    // Views into folded, which therefore never moves.
    std::vector<QStringView> words;
};

// A folded text seen as a row of UTF-16 units, for texts whose every unit is a character: the
// search for the next occurrence of a unit can use Qt's vectorised scan.
struct UnitRow
{
    QStringView text;
    qsizetype length() const { return text.size(); }
    QChar at(qsizetype index) const { return text[index]; }
    qsizetype find(QChar c, qsizetype from) const { return text.indexOf(c, from); }
    bool startsWordAt(qsizetype index) const { return index == 0 || isWordSeparator(text[index - 1]); }
};

// A folded text seen as a row of user-perceived characters.
struct CharacterRow
{
    const FoldedText &text;
    qsizetype length() const { return text.length(); }
    QStringView at(qsizetype index) const { return text.character(index); }
    qsizetype find(QStringView c, qsizetype from) const
    {
        for (qsizetype index = from; index < text.length(); ++index) {
            if (text.character(index) == c)
                return index;
        }
        return -1;
    }
    bool startsWordAt(qsizetype index) const { return startsWord(text, index); }
};

// Greedy left-to-right subsequence match: each query character at its first occurrence after
// the previous match, scoring the longest run of adjacent matches, the matches that start a word,
// and how late the first match comes.
template<typename Row> std::optional<int> matchSubsequence(const Row &query, const Row &target)
{
    const qsizetype queryLength = query.length();
    const qsizetype targetLength = target.length();
    qsizetype position = 0, run = 0, longestRun = 0, boundaryHits = 0, firstPosition = -1;
    for (qsizetype index = 0; index < queryLength; ++index) {
        const auto c = query.at(index);
        if (position >= targetLength)
            return std::nullopt;
        if (target.at(position) != c) {
            position = target.find(c, position + 1);
            if (position < 0)
                return std::nullopt;
            run = 0;
        }
        if (target.startsWordAt(position))
            ++boundaryHits;
        longestRun = std::max(longestRun, ++run);
        if (firstPosition < 0)
            firstPosition = position;
        ++position;
    }
    const qint64 score = qint64(subsequenceBase) + qint64(subsequenceRunWeight) * longestRun
        + qint64(subsequenceBoundaryWeight) * boundaryHits - std::min(2 * firstPosition, subsequenceLatePenaltyCap);
    return int(std::clamp<qint64>(score, subsequenceFloor, INT_MAX));
}

std::optional<int> score(const PreparedQuery &query, const FoldedText &target)
{
    const FoldedText &folded = query.folded;
    if (folded.isEmpty())
        return blankQueryScore;
    if (target.isEmpty())
        return std::nullopt;
    const QStringView queryText = folded.text();
    const QStringView targetText = target.text();
    if (queryText == targetText)
        return exactScore;

    if (targetText.startsWith(queryText)) {
        const qsizetype prefixLength = target.characterStartingAt(queryText.size());
        if (prefixLength >= 0)
            return prefixScore - int(std::min(target.length() - prefixLength, prefixPenaltyCap));
    }

    if (const qsizetype offset = findWhole(target, queryText); offset >= 0) {
        const int base = startsWord(target, offset) ? boundarySubstringScore : innerSubstringScore;
        return base - int(std::min(3 * offset, substringPenaltyCap));
    }

    if (query.words.size() >= 2 && std::all_of(query.words.begin(), query.words.end(), [&](QStringView word) {
            return findWhole(target, word) >= 0;
        }))
        return allWordsScore;

    if (folded.hasSingleUnitCharacters() && target.hasSingleUnitCharacters())
        return matchSubsequence(UnitRow { queryText }, UnitRow { targetText });
    return matchSubsequence(CharacterRow { folded }, CharacterRow { target });
}

FoldedText::Casing currentCasing()
{
    return FoldedText::casingFor(QLocale());
}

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

    const FoldedText::Casing casing = currentCasing();
    const PreparedQuery prepared(query, casing);
    QList<TabWindowItem> result;
    // A query that folds away entirely scores every window alike, so input order stands.
    if (prepared.folded.isEmpty()) {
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
        joined.assignJoined(appName, window.appName, title, window.title, casing);
        bundleID.assign(window.bundleID, casing);

        std::optional<int> best = score(prepared, appName);
        for (const std::optional<int> candidate : { score(prepared, title), score(prepared, joined) }) {
            if (candidate && (!best || *candidate > *best))
                best = candidate;
        }
        if (const std::optional<int> bundleScore = score(prepared, bundleID)) {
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
    const FoldedText::Casing casing = currentCasing();
    const PreparedQuery prepared(query, casing);
    return score(prepared, FoldedText(target, casing));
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
    return end - start == 1 && isWordSeparator(text[start]);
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

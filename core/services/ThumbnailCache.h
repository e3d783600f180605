#pragma once

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace swivra {

// Recently made values by string key, each kept at most `ttlSeconds` after it was stored and the
// least recently used dropped beyond `maxEntries`.
//
// Its operations run one at a time under the cache's own lock, from any thread: each is a few map
// operations, so serialising them in place costs less than handing each to a thread of its own.
template<typename Value> class ThumbnailCache
{
public:
    // The current time on a monotonic clock; only differences between readings count.
    using NowProvider = std::function<std::chrono::milliseconds()>;

    static constexpr int minimumMaxEntries = 1;
    static constexpr double minimumTTLSeconds = 0.05;

    static std::chrono::milliseconds systemNow()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

    explicit ThumbnailCache(int maxEntries, double ttlSeconds, NowProvider nowProvider = &ThumbnailCache::systemNow)
        : maxEntryCount(std::max(maxEntries, minimumMaxEntries))
        // Written so that a NaN request also ends up at the floor.
        , ttl(ttlSeconds >= minimumTTLSeconds ? ttlSeconds : minimumTTLSeconds)
        , nowProvider(nowProvider ? std::move(nowProvider) : NowProvider(&ThumbnailCache::systemNow))
    { }

    // The value stored under `key`, unless it is older than the time to live. A hit counts as a
    // use for eviction but does not make the value live longer.
    std::optional<Value> get(const QString &key)
    {
        QMutexLocker locker(&lock);
        const auto found = storage.find(key);
        if (found == storage.end())
            return std::nullopt;
        if (isExpired(*found, nowProvider())) {
            storage.erase(found);
            return std::nullopt;
        }
        found->lastAccessTick = ++tick;
        return found->value;
    }

    void set(Value value, const QString &key)
    {
        QMutexLocker locker(&lock);
        const std::chrono::milliseconds now = nowProvider();
        removeExpired(now);
        storage.insert(key, Entry { std::move(value), now, ++tick });
        while (storage.size() > maxEntryCount) {
            const auto oldest = std::min_element(storage.begin(), storage.end(),
                [](const Entry &a, const Entry &b) { return a.lastAccessTick < b.lastAccessTick; });
            storage.erase(oldest);
        }
    }

    // Empties the cache; the access counter keeps counting.
    void removeAll()
    {
        QMutexLocker locker(&lock);
        storage.clear();
    }

    void purgeExpired()
    {
        QMutexLocker locker(&lock);
        removeExpired(nowProvider());
    }

    int count() const
    {
        QMutexLocker locker(&lock);
        return int(storage.size());
    }

    int maxEntries() const { return maxEntryCount; }
    double ttlSeconds() const { return ttl; }

private:
    struct Entry
    {
        Value value;
        std::chrono::milliseconds storedAt { 0 };
        quint64 lastAccessTick = 0;
    };

    bool isExpired(const Entry &entry, std::chrono::milliseconds now) const
    {
        return std::chrono::duration<double>(now - entry.storedAt).count() > ttl;
    }

    void removeExpired(std::chrono::milliseconds now)
    {
        for (auto it = storage.begin(); it != storage.end();) {
            if (isExpired(*it, now))
                it = storage.erase(it);
            else
                ++it;
        }
    }

    const int maxEntryCount;
    const double ttl;
    const NowProvider nowProvider;
    mutable QMutex lock;
    QHash<QString, Entry> storage;
    quint64 tick = 0;
};

} // namespace swivra

#pragma once

#include "core/config/SwivraConfig.h"
#include "core/model/TabMRUState.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace swivra {

// Reads and writes the settings ("config.json") and the recency state ("mru.json") in one per-user
// folder. Holds no mutable state: any operation may run on any thread. Loads never fail (they fall
// back to the defaults or the empty state) and never create, write or rename anything; saves
// create the folder, replace the file atomically and answer whether that worked.
class TabConfigStore
{
public:
    // Files larger than this are refused unread: no real settings or recency file comes near it,
    // and a bounded read keeps a damaged or hostile file from exhausting memory.
    static constexpr qint64 maxConfigFileBytes = 4 * 1024 * 1024;
    static constexpr qint64 maxMRUFileBytes = 4 * 1024 * 1024;

    // Without a directory (or with an empty one) the store lives at defaultBaseDirectory().
    // Touches no file.
    explicit TabConfigStore(const std::optional<QString> &baseDirectory = std::nullopt);

    // The user's data folder joined with "Calderra/Swivra": the XDG data home (the application-support
    // folder of this platform), or ~/.local/share when the platform reports none.
    static QString defaultBaseDirectory();

    const QString &baseDirectory() const { return base; }
    const QString &configFile() const { return configPath; }
    const QString &mruFile() const { return mruPath; }

    SwivraConfig loadConfig() const;
    bool saveConfig(const SwivraConfig &config) const;
    TabMRUState loadMRU() const;
    // Writes at most the first 120 window ids and 60 pids.
    bool saveMRU(const TabMRUState &state) const;

    // The file formats, shared by the loads and saves above, the tests and the fuzzers.
    // Decoding answers nothing for bytes that are not one JSON document in UTF-8 that decodes.
    static std::optional<SwivraConfig> decodeConfig(const QByteArray &bytes);
    // Pretty-printed with the keys in alphabetical order.
    static QByteArray encodeConfig(const SwivraConfig &config);
    static std::optional<TabMRUState> decodeMRU(const QByteArray &bytes);
    // Compact.
    static QByteArray encodeMRU(const TabMRUState &state);

    friend bool operator==(const TabConfigStore &, const TabConfigStore &) = default;

private:
    bool writeAtomically(const QString &path, const QByteArray &bytes) const;

    QString base;
    QString configPath;
    QString mruPath;
};

} // namespace swivra

/*
 * Converts the configuration to and from JSON. Writing emits every key; reading starts from a
 * default SwivraConfig and applies only the keys that are present, through OptionalFieldReader,
 * which checks each value's type and clamps numbers to their limits. One value of the wrong type,
 * or a document that is not an object, rejects the whole read instead of keeping the valid keys.
 */
#include "core/config/SwivraConfig.h"

#include "core/model/JsonWholeNumber.h"

#include <QJsonArray>
#include <algorithm>

namespace swivra {

namespace {

namespace Key {
// These names are shared by toJson and swivraConfigFromJson, so renaming one changes both the
// written and the read key; older files then read that field as absent and get its default.
const QString enableAltTabCapture = QStringLiteral("enableAltTabCapture");
const QString enableDockHoverPreview = QStringLiteral("enableDockHoverPreview");
const QString dockHoverDelayMs = QStringLiteral("dockHoverDelayMs");
const QString appearanceStyle = QStringLiteral("appearanceStyle");
const QString showMinimizedWindows = QStringLiteral("showMinimizedWindows");
const QString showHiddenApps = QStringLiteral("showHiddenApps");
const QString excludedBundleIDs = QStringLiteral("excludedBundleIDs");
const QString thumbnailQuality = QStringLiteral("thumbnailQuality");
const QString maxThumbnailsPerRow = QStringLiteral("maxThumbnailsPerRow");
const QString showNumberShortcuts = QStringLiteral("showNumberShortcuts");
} // namespace Key

// Reads the optional keys of one object; the first value of a wrong type spoils the whole read.
class OptionalFieldReader
{
public:
    // The reader keeps only a reference, so the object must outlive it.
    explicit OptionalFieldReader(const QJsonObject &object)
        : object(object)
    { }

    bool ok() const { return valid; }

    void readBool(const QString &key, bool &field)
    {
        read(key, field, [](const QJsonValue &v) { return v.isBool() ? std::optional(v.toBool()) : std::nullopt; });
    }

    void readWholeNumber(const QString &key, int &field, int (*clamp)(qint64))
    {
        read(key, field, [clamp](const QJsonValue &v) -> std::optional<int> {
            // A whole number outside the limits is clamped, not rejected: e.g. a very large delay
            // becomes maximumDockHoverDelayMs.
            const auto whole = jsonWholeNumber(v);
            return whole ? std::optional(clamp(*whole)) : std::nullopt;
        });
    }

    template<typename Enum>
    void readRawValue(const QString &key, Enum &field, std::optional<Enum> (*fromRawValue)(QStringView))
    {
        read(key, field, [fromRawValue](const QJsonValue &v) -> std::optional<Enum> {
            // A string that names no case, like an unknown style, spoils the read just as a
            // non-string does.
            return v.isString() ? fromRawValue(v.toString()) : std::nullopt;
        });
    }

    void readStrings(const QString &key, QStringList &field)
    {
        read(key, field, [](const QJsonValue &v) -> std::optional<QStringList> {
            if (!v.isArray())
                return std::nullopt;
            QStringList strings;
            for (const QJsonValue element : v.toArray()) {
                // One non-string element rejects the whole array, and with it the whole read.
                if (!element.isString())
                    return std::nullopt;
                strings.append(element.toString());
            }
            return strings;
        });
    }

private:
    template<typename T, typename Convert> void read(const QString &key, T &field, Convert convert)
    {
        const QJsonValue value = object.value(key);
        // An explicit null reads like an absent key, as it does for any optional field.
        if (!valid || value.isUndefined() || value.isNull())
            return;
        // A failed conversion clears valid for good; every later read then returns early, and the
        // caller discards the config.
        if (auto converted = convert(value))
            field = std::move(*converted);
        else
            valid = false;
    }

    const QJsonObject &object;
    bool valid = true;
};

} // namespace

// Construction from plain fields clamps both numbers, so a config built in code stays within the
// same limits as one read from JSON.
SwivraConfig::SwivraConfig(const SwivraConfigFields &fields)
    : SwivraConfigFields(fields)
{
    clampToLimits();
}

int SwivraConfig::clampedDockHoverDelayMs(qint64 milliseconds)
{
    // The clamp runs on qint64 before narrowing to int, so a value above maximumDockHoverDelayMs,
    // even one beyond int's range, becomes that maximum instead of wrapping.
    return static_cast<int>(std::clamp<qint64>(milliseconds, minimumDockHoverDelayMs, maximumDockHoverDelayMs));
}

int SwivraConfig::clampedThumbnailsPerRow(qint64 columns)
{
    return static_cast<int>(std::clamp<qint64>(columns, minimumThumbnailsPerRow, maximumThumbnailsPerRow));
}

void SwivraConfig::clampToLimits()
{
    dockHoverDelayMs = clampedDockHoverDelayMs(dockHoverDelayMs);
    maxThumbnailsPerRow = clampedThumbnailsPerRow(maxThumbnailsPerRow);
}

// Enumerations are written as raw values and the excluded list as a string array, the same forms
// the reader accepts.
QJsonObject toJson(const SwivraConfig &config)
{
    return QJsonObject {
        { Key::enableAltTabCapture, config.enableAltTabCapture },
        { Key::enableDockHoverPreview, config.enableDockHoverPreview },
        { Key::dockHoverDelayMs, config.dockHoverDelayMs },
        { Key::appearanceStyle, rawValue(config.appearanceStyle) },
        { Key::showMinimizedWindows, config.showMinimizedWindows },
        { Key::showHiddenApps, config.showHiddenApps },
        { Key::excludedBundleIDs, QJsonArray::fromStringList(config.excludedBundleIDs) },
        { Key::thumbnailQuality, rawValue(config.thumbnailQuality) },
        { Key::maxThumbnailsPerRow, config.maxThumbnailsPerRow },
        { Key::showNumberShortcuts, config.showNumberShortcuts },
    };
}

std::optional<SwivraConfig> swivraConfigFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // Fields whose keys are absent or null keep the values this default config starts with.
    SwivraConfig config;
    OptionalFieldReader reader(object);
    reader.readBool(Key::enableAltTabCapture, config.enableAltTabCapture);
    reader.readBool(Key::enableDockHoverPreview, config.enableDockHoverPreview);
    reader.readWholeNumber(Key::dockHoverDelayMs, config.dockHoverDelayMs, &SwivraConfig::clampedDockHoverDelayMs);
    reader.readRawValue(Key::appearanceStyle, config.appearanceStyle, &switcherAppearanceStyleFromRawValue);
    reader.readBool(Key::showMinimizedWindows, config.showMinimizedWindows);
    reader.readBool(Key::showHiddenApps, config.showHiddenApps);
    reader.readStrings(Key::excludedBundleIDs, config.excludedBundleIDs);
    reader.readRawValue(Key::thumbnailQuality, config.thumbnailQuality, &thumbnailQualityFromRawValue);
    reader.readWholeNumber(
        Key::maxThumbnailsPerRow, config.maxThumbnailsPerRow, &SwivraConfig::clampedThumbnailsPerRow);
    reader.readBool(Key::showNumberShortcuts, config.showNumberShortcuts);
    if (!reader.ok())
        return std::nullopt;
    return config;
}

} // namespace swivra

/*
 * Turns a JSON scenario into a ready SimDesktop. parse checks the size and the JSON syntax, then
 * ScenarioBuilder reads the top-level sections in a fixed order through a Reader that checks
 * types, ranges, lengths and unknown keys. The Reader keeps only the first problem, with a path
 * such as "applications[2].windows[0].frame". Later sections depend on earlier ones: the dock, the
 * stacking order and the frontmost application are checked against the pids and window numbers
 * gathered while applications were read. Any problem refuses the whole scenario. load, builtIn and
 * fromEnvironment differ only in where the bytes come from.
 */
#include "backends/sim/SimScenario.h"

#include "kit/foundation/QuorBoundedFile.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace swivra {

using std::chrono::milliseconds;

namespace {

// These limits bound the work and memory one file can cause. Going over any of them is a load
// error; nothing is cut short.
constexpr qsizetype maximumApplications = 500;
constexpr qsizetype maximumWindowsPerApplication = 1000;
// Counted across all applications together, through windowCount in readWindows, whereas the limit
// above applies to each application alone.
constexpr qsizetype maximumWindows = 10000;
constexpr qsizetype maximumScreens = 16;
constexpr qsizetype maximumDockItems = 200;
constexpr qsizetype maximumInstalled = 1000;
// Applies separately to each overrides map and each failures map.
constexpr qsizetype maximumStagedAttributes = 64;
constexpr qsizetype maximumNameLength = 1024;
constexpr qsizetype maximumURLLength = 4096;
// Titles may be long on purpose (megabyte titles are a case worth staging).
constexpr qsizetype maximumTitleLength = 4 * 1024 * 1024;
// Coordinates may lie from -1e6 to 1e6; widths and heights may lie from 0 to 1e6.
constexpr double maximumCoordinate = 1e6;
// One hour, for both accessibility and capture latency.
constexpr qint64 maximumLatencyMs = 3'600'000;

// Builds the dotted path used in messages: child("", "dock") gives "dock", and child("dock",
// "items") gives "dock.items".
QString child(const QString &path, QAnyStringView key)
{
    // Keys come from the file: a path names them, but never at any length.
    const QString name = key.toString().left(64);
    return path.isEmpty() ? name : path + QLatin1Char('.') + name;
}

// Appends an index: item("screens", 2) gives "screens[2]".
QString item(const QString &path, qsizetype index)
{
    return path + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// Pairs a spelling in the file with its enum value; choice tries them in the order listed.
template<typename E> using Names = std::initializer_list<std::pair<QLatin1StringView, E>>;

// Reads checked values out of the JSON tree. The first problem is kept; after it every read
// answers a safe default, so loading runs to its end without ever acting on a bad value, and the
// result is refused as a whole.
class Reader
{
public:
    bool failed() const { return error.has_value(); }
    // Meaningful only when failed() is true, since it dereferences the kept error.
    SimScenarioError firstError() const { return *error; }

    // Later problems are dropped, so the one reported is the earliest in reading order.
    void fail(const QString &path, const QString &problem)
    {
        if (!error)
            error = SimScenarioError { path, problem };
    }

    // A value that is not an object yields an empty object, so every later lookup in it finds
    // nothing. Unknown keys are reported, but the object is still returned so reading can go on.
    QJsonObject object(const QJsonValue &value, const QString &path, std::initializer_list<QLatin1StringView> keys)
    {
        if (!value.isObject()) {
            fail(path, QStringLiteral("expected an object"));
            return {};
        }
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (QLatin1StringView key : keys)
                known = known || it.key() == key;
            if (!known)
                fail(child(path, it.key()), QStringLiteral("unknown key"));
        }
        return object;
    }

    // An absent key gives nullopt, which callers read as "leave the desktop as it is". A present
    // value that is not an object fails and gives an empty object, so the caller goes on with
    // defaults until the refusal.
    std::optional<QJsonObject> optionalObject(const QJsonObject &parent, const QString &path, QLatin1StringView key,
        std::initializer_list<QLatin1StringView> keys)
    {
        if (!parent.contains(key))
            return std::nullopt;
        return object(parent.value(key), child(path, key), keys);
    }

    // Absent, wrongly typed and oversized arrays all come back empty, so the caller's loop simply
    // does nothing. An array that is too long is refused whole, never trimmed.
    QJsonArray array(const QJsonObject &parent, const QString &path, QLatin1StringView key, qsizetype maximum)
    {
        if (!parent.contains(key))
            return {};
        const QJsonValue value = parent.value(key);
        if (!value.isArray()) {
            fail(child(path, key), QStringLiteral("expected an array"));
            return {};
        }
        const QJsonArray array = value.toArray();
        if (array.size() > maximum) {
            fail(child(path, key), QStringLiteral("more than %1 entries").arg(maximum));
            return {};
        }
        return array;
    }

    // Length is counted in QString units (UTF-16 code units), not in bytes.
    std::optional<QString> string(const QJsonValue &value, const QString &path, qsizetype maximumLength)
    {
        if (!value.isString()) {
            fail(path, QStringLiteral("expected a string"));
            return std::nullopt;
        }
        QString text = value.toString();
        if (text.size() > maximumLength) {
            fail(path, QStringLiteral("longer than %1 characters").arg(maximumLength));
            return std::nullopt;
        }
        return text;
    }

    // Most names are capped at maximumNameLength (1024) unless a caller passes a longer limit.
    std::optional<QString> string(const QJsonObject &parent, const QString &path, QLatin1StringView key,
        qsizetype maximumLength = maximumNameLength)
    {
        if (!parent.contains(key))
            return std::nullopt;
        return string(parent.value(key), child(path, key), maximumLength);
    }

    // Only JSON true or false is accepted; 0, 1 or "true" fail.
    std::optional<bool> boolean(const QJsonObject &parent, const QString &path, QLatin1StringView key)
    {
        if (!parent.contains(key))
            return std::nullopt;
        const QJsonValue value = parent.value(key);
        if (!value.isBool()) {
            fail(child(path, key), QStringLiteral("expected true or false"));
            return std::nullopt;
        }
        return value.toBool();
    }

    // NaN or infinite values never reach the range check. The bounds are inclusive: with a range
    // of 0 to 1, an alpha of 1 passes and 1.5 fails.
    std::optional<double> number(const QJsonValue &value, const QString &path, double minimum, double maximum)
    {
        if (!value.isDouble() || !std::isfinite(value.toDouble())) {
            fail(path, QStringLiteral("expected a number"));
            return std::nullopt;
        }
        const double number = value.toDouble();
        if (number < minimum || number > maximum) {
            fail(path, QStringLiteral("expected a number from %1 to %2").arg(minimum).arg(maximum));
            return std::nullopt;
        }
        return number;
    }

    std::optional<double> number(
        const QJsonObject &parent, const QString &path, QLatin1StringView key, double minimum, double maximum)
    {
        if (!parent.contains(key))
            return std::nullopt;
        return number(parent.value(key), child(path, key), minimum, maximum);
    }

    // The range is checked as doubles first, then any fraction is refused: 3.0 reads as 3, and 2.5
    // fails with "expected a whole number".
    std::optional<qint64> integer(const QJsonValue &value, const QString &path, qint64 minimum, qint64 maximum)
    {
        const auto read = number(value, path, double(minimum), double(maximum));
        if (!read)
            return std::nullopt;
        if (std::trunc(*read) != *read) {
            fail(path, QStringLiteral("expected a whole number"));
            return std::nullopt;
        }
        return qint64(*read);
    }

    std::optional<qint64> integer(
        const QJsonObject &parent, const QString &path, QLatin1StringView key, qint64 minimum, qint64 maximum)
    {
        if (!parent.contains(key))
            return std::nullopt;
        return integer(parent.value(key), child(path, key), minimum, maximum);
    }

    // [x, y] or [x, y, width, height] with finite coordinates and sizes that are not negative.
    std::optional<QList<double>> numbers(
        const QJsonObject &parent, const QString &path, QLatin1StringView key, int count)
    {
        if (!parent.contains(key))
            return std::nullopt;
        const QString here = child(path, key);
        const QJsonValue value = parent.value(key);
        // A wrong count fails the whole value, so [1, 2, 3] where four are needed is refused
        // before any entry is read.
        if (!value.isArray() || value.toArray().size() != count) {
            fail(here, QStringLiteral("expected an array of %1 numbers").arg(count));
            return std::nullopt;
        }
        QList<double> read;
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            // The first two entries are positions and may be negative; the later ones are sizes
            // and must be at least 0. For example, a frame of [0, 0, -1, 10] fails at "frame[2]".
            const double minimum = i >= 2 ? 0 : -maximumCoordinate;
            // A bad entry records its failure and reads as 0, so the list keeps its length and the
            // indexing in rect and point stays in bounds.
            read << number(array[i], item(here, i), minimum, maximumCoordinate).value_or(0);
        }
        return read;
    }

    std::optional<QRectF> rect(const QJsonObject &parent, const QString &path, QLatin1StringView key)
    {
        const auto read = numbers(parent, path, key, 4);
        // The entries are taken in the order x, y, width, height.
        return read ? std::optional<QRectF>(QRectF((*read)[0], (*read)[1], (*read)[2], (*read)[3])) : std::nullopt;
    }

    std::optional<QPointF> point(const QJsonObject &parent, const QString &path, QLatin1StringView key)
    {
        const auto read = numbers(parent, path, key, 2);
        return read ? std::optional<QPointF>(QPointF((*read)[0], (*read)[1])) : std::nullopt;
    }

    std::optional<QColor> color(const QJsonObject &parent, const QString &path, QLatin1StringView key)
    {
        // A 32-character cap is more than enough for "#aarrggbb" and keeps long strings out of
        // colour parsing.
        const auto name = string(parent, path, key, 32);
        if (!name)
            return std::nullopt;
        // "#rrggbb" or "#aarrggbb" only: named colours would depend on the Qt version.
        const QColor color = QColor::fromString(*name);
        // The '#' test also refuses names such as "red" that QColor would accept.
        if (!name->startsWith(QLatin1Char('#')) || !color.isValid()) {
            fail(child(path, key), QStringLiteral("expected a colour as #rrggbb or #aarrggbb"));
            return std::nullopt;
        }
        return color;
    }

    std::optional<QUrl> url(const QJsonObject &parent, const QString &path, QLatin1StringView key)
    {
        const auto text = string(parent, path, key, maximumURLLength);
        if (!text)
            return std::nullopt;
        const QUrl url(*text, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty()) {
            fail(child(path, key), QStringLiteral("expected an absolute URL"));
            return std::nullopt;
        }
        return url;
    }

    // Matching is exact and case-sensitive, and the message lists every spelling in order. For
    // example, "Regular" given as an activation policy fails with "expected one of regular,
    // accessory, prohibited".
    template<typename E> std::optional<E> choice(const QJsonValue &json, const QString &path, Names<E> names)
    {
        const auto text = string(json, path, maximumNameLength);
        if (!text)
            return std::nullopt;
        QStringList known;
        for (const auto &[name, value] : names) {
            if (*text == name)
                return value;
            known << name;
        }
        fail(path, QStringLiteral("expected one of ") + known.join(QStringLiteral(", ")));
        return std::nullopt;
    }

    template<typename E>
    std::optional<E> choice(const QJsonObject &parent, const QString &path, QLatin1StringView key, Names<E> names)
    {
        if (!parent.contains(key))
            return std::nullopt;
        return choice(parent.value(key), child(path, key), names);
    }

private:
    std::optional<SimScenarioError> error;
};

// Shared by applications and the dock process, so both accept the same three spellings.
const Names<RunningApplication::ActivationPolicy> activationPolicies {
    { QLatin1StringView("regular"), RunningApplication::ActivationPolicy::regular },
    { QLatin1StringView("accessory"), RunningApplication::ActivationPolicy::accessory },
    { QLatin1StringView("prohibited"), RunningApplication::ActivationPolicy::prohibited },
};

// success is not among these, so a staged failure always names a real error status.
const Names<AccessibilityStatus> failureStatuses {
    { QLatin1StringView("noValue"), AccessibilityStatus::noValue },
    { QLatin1StringView("unsupported"), AccessibilityStatus::unsupported },
    { QLatin1StringView("cannotComplete"), AccessibilityStatus::cannotComplete },
    { QLatin1StringView("invalidElement"), AccessibilityStatus::invalidElement },
    { QLatin1StringView("failure"), AccessibilityStatus::failure },
};

// These eight names also set the length limit of omittedServerFields, so a longer list is refused
// even before its names are checked.
const Names<SimWindow::ServerField> serverFields {
    { QLatin1StringView("windowNumber"), SimWindow::ServerField::windowNumber },
    { QLatin1StringView("ownerPID"), SimWindow::ServerField::ownerPID },
    { QLatin1StringView("ownerName"), SimWindow::ServerField::ownerName },
    { QLatin1StringView("layer"), SimWindow::ServerField::layer },
    { QLatin1StringView("alpha"), SimWindow::ServerField::alpha },
    { QLatin1StringView("bounds"), SimWindow::ServerField::bounds },
    { QLatin1StringView("isOnScreen"), SimWindow::ServerField::isOnScreen },
    { QLatin1StringView("name"), SimWindow::ServerField::name },
};

// One staged attribute value: {"string": …}, {"number": …}, {"boolean": …}, {"point": [x, y]},
// {"size": [w, h]}, {"rect": [x, y, w, h]}, {"url": …} or {"elementList": []}.
AccessibilityValue stagedValue(Reader &reader, const QJsonValue &json, const QString &path)
{
    const QJsonObject value = reader.object(json, path,
        { QLatin1StringView("string"), QLatin1StringView("number"), QLatin1StringView("boolean"),
            QLatin1StringView("point"), QLatin1StringView("size"), QLatin1StringView("rect"), QLatin1StringView("url"),
            QLatin1StringView("elementList") });
    // An empty object, or one with two typed keys, fails here. That leaves at most one of the
    // reads below able to find its key.
    if (value.size() != 1) {
        reader.fail(path, QStringLiteral("expected exactly one typed value"));
        return {};
    }
    // Strings share the long title limit, so very large attribute values can be staged too.
    if (auto text = reader.string(value, path, QLatin1StringView("string"), maximumTitleLength))
        return *text;
    if (auto number = reader.number(value, path, QLatin1StringView("number"), -1e15, 1e15))
        return *number;
    if (auto flag = reader.boolean(value, path, QLatin1StringView("boolean")))
        return *flag;
    if (auto point = reader.point(value, path, QLatin1StringView("point")))
        return *point;
    // A size is read as a pair of numbers and built as a QSizeF in the order width, height.
    if (auto size = reader.numbers(value, path, QLatin1StringView("size"), 2))
        return QSizeF((*size)[0], (*size)[1]);
    if (auto rect = reader.rect(value, path, QLatin1StringView("rect")))
        return *rect;
    if (auto url = reader.url(value, path, QLatin1StringView("url")))
        return *url;
    if (value.contains(QLatin1StringView("elementList"))) {
        // Only [] passes. A non-empty array trips the zero-entry limit, and a value that is not an
        // array has already failed inside array(), so only that earlier message is kept.
        if (!reader.array(value, path, QLatin1StringView("elementList"), 0).isEmpty()
            || !value.value(QLatin1StringView("elementList")).isArray())
            reader.fail(
                child(path, QLatin1StringView("elementList")), QStringLiteral("only an empty list can be staged"));
        return QList<AccessibilityElement> {};
    }
    // Reached only after a read above has failed, and a failed load is refused as a whole.
    return {};
}

SimAccessibilityStaging staging(Reader &reader, const QJsonObject &accessibility, const QString &path)
{
    SimAccessibilityStaging staged;
    // The two maps are optional and are checked the same way: each is an object of at most 64
    // attribute names.
    for (const QLatin1StringView key : { QLatin1StringView("overrides"), QLatin1StringView("failures") }) {
        if (!accessibility.contains(key))
            continue;
        const QString here = child(path, key);
        const QJsonValue entries = accessibility.value(key);
        if (!entries.isObject() || entries.toObject().size() > maximumStagedAttributes) {
            reader.fail(
                here, QStringLiteral("expected an object of at most %1 attributes").arg(maximumStagedAttributes));
            continue;
        }
        const QJsonObject map = entries.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            const QString attribute = it.key();
            const QString at = child(here, attribute);
            // Attribute names must have 1 to 256 characters; a bad name is reported and its value
            // is skipped.
            if (attribute.isEmpty() || attribute.size() > 256) {
                reader.fail(at, QStringLiteral("expected an attribute name of 1 to 256 characters"));
                continue;
            }
            if (key == QLatin1StringView("overrides")) {
                staged.overrides.insert(attribute, stagedValue(reader, it.value(), at));
            } else if (auto status = reader.choice(it.value(), at, failureStatuses)) {
                staged.failures.insert(attribute, *status);
            }
        }
    }
    return staged;
}

// Builds the desktop from a checked scenario; refuses at the first problem.
class ScenarioBuilder
{
public:
    // The desktop is created before any reading and is handed out only if build finds no problem.
    ScenarioBuilder(Scheduler &scheduler)
        : desktop(SimDesktop::create(scheduler))
    { }

    SimScenario::Result build(const QJsonObject &root)
    {
        const QString top;
        // Unknown top-level keys are checked first, so a misspelt section name becomes the
        // reported problem before any of its contents are read.
        reader.object(root, top,
            { QLatin1StringView("version"), QLatin1StringView("ownApplication"), QLatin1StringView("screens"),
                QLatin1StringView("permissions"), QLatin1StringView("pointer"), QLatin1StringView("modifierFlags"),
                QLatin1StringView("loginItem"), QLatin1StringView("installedApplications"),
                QLatin1StringView("applications"), QLatin1StringView("stackingOrder"), QLatin1StringView("frontmost"),
                QLatin1StringView("dock"), QLatin1StringView("faults") });
        // The range 1 to 1 accepts only version 1; a 2 fails inside the range check. An absent
        // version yields nullopt without failing, so its absence is reported just below.
        const auto version = reader.integer(root, top, QLatin1StringView("version"), 1, 1);
        if (!version && !reader.failed())
            reader.fail(QStringLiteral("version"), QStringLiteral("missing (this loader reads version 1)"));

        // The order matters. Applications must come before the dock, the stacking order and the
        // frontmost application, because those check pids and window numbers gathered while the
        // applications were read.
        readOwnApplication(root);
        readScreens(root);
        readInstalled(root);
        readApplications(root);
        readDock(root);
        readStacking(root);
        readFrontmost(root);
        readPermissionsAndInput(root);
        readLoginItem(root);
        readFaults(root);
        // Every section has been visited even after a failure. The partly filled desktop is then
        // dropped, and only the first problem is returned.
        if (reader.failed())
            return SimScenario::Result::failure(reader.firstError());
        return desktop;
    }

private:
    void readOwnApplication(const QJsonObject &root)
    {
        const QString path = QStringLiteral("ownApplication");
        const auto own = reader.optionalObject(root, {}, QLatin1StringView("ownApplication"),
            { QLatin1StringView("pid"), QLatin1StringView("bundleIdentifier") });
        // An absent section keeps the own application that SimDesktop::create set up.
        if (!own)
            return;
        const qint32 pid = qint32(
            reader.integer(*own, path, QLatin1StringView("pid"), 1, INT32_MAX).value_or(SimDesktop::defaultOwnPID));
        desktop->setOwnApplication(pid,
            reader.string(*own, path, QLatin1StringView("bundleIdentifier"))
                .value_or(SimDesktop::defaultOwnBundleIdentifier));
    }

    void readScreens(const QJsonObject &root)
    {
        const QJsonArray screens = reader.array(root, {}, QLatin1StringView("screens"), maximumScreens);
        for (qsizetype i = 0; i < screens.size(); ++i) {
            const QString path = item(QStringLiteral("screens"), i);
            const QJsonObject screen
                = reader.object(screens[i], path, { QLatin1StringView("frame"), QLatin1StringView("visibleFrame") });
            const auto frame = reader.rect(screen, path, QLatin1StringView("frame"));
            // Every screen needs a frame; visibleFrame is optional and is passed on as an
            // optional.
            if (!frame) {
                reader.fail(child(path, QLatin1StringView("frame")), QStringLiteral("missing"));
                continue;
            }
            // QRectF::isEmpty holds when the width or height is 0, so [0, 0, 0, 800] is refused.
            if (frame->isEmpty())
                reader.fail(child(path, QLatin1StringView("frame")), QStringLiteral("a screen needs a size"));
            desktop->addScreen(*frame, reader.rect(screen, path, QLatin1StringView("visibleFrame")));
        }
    }

    void readInstalled(const QJsonObject &root)
    {
        const QJsonArray installed
            = reader.array(root, {}, QLatin1StringView("installedApplications"), maximumInstalled);
        for (qsizetype i = 0; i < installed.size(); ++i) {
            const QString path = item(QStringLiteral("installedApplications"), i);
            const QJsonObject bundle = reader.object(installed[i], path,
                { QLatin1StringView("bundleIdentifier"), QLatin1StringView("name"), QLatin1StringView("bundleURL"),
                    QLatin1StringView("iconColor") });
            SimInstalledApplication application;
            // The bundle identifier and the name are required and must not be empty; the URL and
            // colour are optional.
            application.bundleIdentifier = required(bundle, path, QLatin1StringView("bundleIdentifier"));
            application.name = required(bundle, path, QLatin1StringView("name"));
            application.bundleURL = reader.url(bundle, path, QLatin1StringView("bundleURL")).value_or(QUrl());
            // A missing or bad colour keeps the default set by SimInstalledApplication.
            application.iconColor
                = reader.color(bundle, path, QLatin1StringView("iconColor")).value_or(application.iconColor);
            desktop->installApplication(application);
        }
    }

    void readApplications(const QJsonObject &root)
    {
        const QJsonArray applications = reader.array(root, {}, QLatin1StringView("applications"), maximumApplications);
        for (qsizetype i = 0; i < applications.size(); ++i) {
            const QString path = item(QStringLiteral("applications"), i);
            const QJsonObject json = reader.object(applications[i], path,
                { QLatin1StringView("pid"), QLatin1StringView("name"), QLatin1StringView("bundleIdentifier"),
                    QLatin1StringView("bundleURL"), QLatin1StringView("activationPolicy"), QLatin1StringView("hidden"),
                    QLatin1StringView("terminated"), QLatin1StringView("iconColor"), QLatin1StringView("quitBehaviour"),
                    QLatin1StringView("accessibility"), QLatin1StringView("windows") });
            SimApplication app;
            // A missing pid reads as 0, which the range of 1 to INT32_MAX can never produce, so 0
            // here means "not given".
            app.pid = qint32(reader.integer(json, path, QLatin1StringView("pid"), 1, INT32_MAX).value_or(0));
            if (app.pid == 0)
                reader.fail(child(path, QLatin1StringView("pid")), QStringLiteral("missing"));
            else if (!pids.contains(app.pid))
                pids.insert(app.pid);
            else
                reader.fail(child(path, QLatin1StringView("pid")), QStringLiteral("used twice"));
            app.localizedName = reader.string(json, path, QLatin1StringView("name")).value_or(QString());
            app.bundleIdentifier = reader.string(json, path, QLatin1StringView("bundleIdentifier")).value_or(QString());
            app.bundleURL = reader.url(json, path, QLatin1StringView("bundleURL")).value_or(QUrl());
            app.activationPolicy = reader.choice(json, path, QLatin1StringView("activationPolicy"), activationPolicies)
                                       .value_or(app.activationPolicy);
            app.isHidden = reader.boolean(json, path, QLatin1StringView("hidden")).value_or(false);
            app.isTerminated = reader.boolean(json, path, QLatin1StringView("terminated")).value_or(false);
            app.iconColor = reader.color(json, path, QLatin1StringView("iconColor")).value_or(app.iconColor);
            app.quitBehaviour
                = reader
                      .choice(json, path, QLatin1StringView("quitBehaviour"),
                          Names<SimApplication::QuitBehaviour> {
                              { QLatin1StringView("quits"), SimApplication::QuitBehaviour::quits },
                              { QLatin1StringView("refuses"), SimApplication::QuitBehaviour::refuses },
                              { QLatin1StringView("staysOpen"), SimApplication::QuitBehaviour::staysOpen } })
                      .value_or(app.quitBehaviour);
            readResponsiveness(json, path, app);
            // Stops at the first problem before adding, so the desktop never gains a half-read
            // application, and that application's windows are not read.
            if (reader.failed())
                return;
            desktop->addApplication(app);
            // Windows are read after the application is added, so their owner already exists on
            // the desktop.
            readWindows(json, path, app.pid);
        }
    }

    // Also used for the dock with a scratch SimApplication. Latency defaults to 0, and answering
    // defaults to true.
    void readResponsiveness(const QJsonObject &json, const QString &path, SimApplication &app)
    {
        const QString here = child(path, QLatin1StringView("accessibility"));
        const auto accessibility = reader.optionalObject(json, path, QLatin1StringView("accessibility"),
            { QLatin1StringView("latencyMs"), QLatin1StringView("answers"), QLatin1StringView("overrides"),
                QLatin1StringView("failures") });
        if (!accessibility)
            return;
        app.accessibilityLatency = milliseconds(
            reader.integer(*accessibility, here, QLatin1StringView("latencyMs"), 0, maximumLatencyMs).value_or(0));
        app.answersAccessibility = reader.boolean(*accessibility, here, QLatin1StringView("answers")).value_or(true);
        // Both the staged overrides and the staged failures are read from this same accessibility
        // object.
        app.accessibilityStaging = staging(reader, *accessibility, here);
    }

    void readWindows(const QJsonObject &json, const QString &path, qint32 pid)
    {
        const QJsonArray windows = reader.array(json, path, QLatin1StringView("windows"), maximumWindowsPerApplication);
        for (qsizetype i = 0; i < windows.size(); ++i) {
            const QString here = item(child(path, QLatin1StringView("windows")), i);
            // The counter spans all applications. For example, ten applications with 1000 windows
            // each reach exactly 10000, and one more window anywhere fails.
            if (++windowCount > maximumWindows) {
                reader.fail(here, QStringLiteral("more than %1 windows in all").arg(maximumWindows));
                return;
            }
            const QJsonObject window = reader.object(windows[i], here,
                { QLatin1StringView("windowNumber"), QLatin1StringView("title"), QLatin1StringView("titleBytesBase64"),
                    QLatin1StringView("frame"), QLatin1StringView("layer"), QLatin1StringView("alpha"),
                    QLatin1StringView("minimized"), QLatin1StringView("onActiveSpace"), QLatin1StringView("role"),
                    QLatin1StringView("subrole"), QLatin1StringView("closeButton"), QLatin1StringView("closeBehaviour"),
                    QLatin1StringView("canMinimize"), QLatin1StringView("color"),
                    QLatin1StringView("listedByWindowServer"), QLatin1StringView("listedByAccessibility"),
                    QLatin1StringView("desktopElement"), QLatin1StringView("omittedServerFields"),
                    QLatin1StringView("capturable"), QLatin1StringView("accessibility") });
            SimWindow sim;
            sim.ownerPID = pid;
            // A window number must lie from 1 to UINT32_MAX and must be unique across all
            // applications, not just within its owner.
            sim.windowNumber
                = quint32(reader.integer(window, here, QLatin1StringView("windowNumber"), 1, UINT32_MAX).value_or(0));
            if (sim.windowNumber == 0)
                reader.fail(child(here, QLatin1StringView("windowNumber")), QStringLiteral("missing"));
            else if (windowNumbers.contains(sim.windowNumber))
                reader.fail(child(here, QLatin1StringView("windowNumber")), QStringLiteral("used twice"));
            windowNumbers.insert(sim.windowNumber);
            readTitle(window, here, sim);
            const auto frame = reader.rect(window, here, QLatin1StringView("frame"));
            // A frame is required; without one the window reads as an empty rect until the
            // refusal.
            if (!frame)
                reader.fail(child(here, QLatin1StringView("frame")), QStringLiteral("missing"));
            sim.frame = frame.value_or(QRectF());
            sim.layer = int(reader.integer(window, here, QLatin1StringView("layer"), INT32_MIN, INT32_MAX).value_or(0));
            // Alpha lies from 0 to 1 and defaults to fully opaque.
            sim.alpha = reader.number(window, here, QLatin1StringView("alpha"), 0, 1).value_or(1);
            sim.isMinimized = reader.boolean(window, here, QLatin1StringView("minimized")).value_or(false);
            sim.isOnActiveSpace = reader.boolean(window, here, QLatin1StringView("onActiveSpace")).value_or(true);
            sim.role = reader.string(window, here, QLatin1StringView("role")).value_or(sim.role);
            sim.subrole = reader.string(window, here, QLatin1StringView("subrole")).value_or(sim.subrole);
            sim.hasCloseButton = reader.boolean(window, here, QLatin1StringView("closeButton")).value_or(true);
            sim.closeBehaviour = reader
                                     .choice(window, here, QLatin1StringView("closeBehaviour"),
                                         Names<SimWindow::CloseBehaviour> {
                                             { QLatin1StringView("closes"), SimWindow::CloseBehaviour::closes },
                                             { QLatin1StringView("staysOpen"), SimWindow::CloseBehaviour::staysOpen } })
                                     .value_or(sim.closeBehaviour);
            sim.canMinimize = reader.boolean(window, here, QLatin1StringView("canMinimize")).value_or(true);
            sim.color = reader.color(window, here, QLatin1StringView("color")).value_or(sim.color);
            sim.isListedByWindowServer
                = reader.boolean(window, here, QLatin1StringView("listedByWindowServer")).value_or(true);
            sim.isListedByAccessibility
                = reader.boolean(window, here, QLatin1StringView("listedByAccessibility")).value_or(true);
            sim.isDesktopElement = reader.boolean(window, here, QLatin1StringView("desktopElement")).value_or(false);
            sim.isCapturable = reader.boolean(window, here, QLatin1StringView("capturable")).value_or(true);
            const QJsonArray omitted
                = reader.array(window, here, QLatin1StringView("omittedServerFields"), qsizetype(serverFields.size()));
            // Each listed name ORs its flag into the mask, so naming a field twice has no further
            // effect.
            for (qsizetype f = 0; f < omitted.size(); ++f) {
                const QString at = item(child(here, QLatin1StringView("omittedServerFields")), f);
                if (const auto field = reader.choice(omitted[f], at, serverFields))
                    sim.omittedServerFields |= *field;
            }
            if (const auto accessibility = reader.optionalObject(window, here, QLatin1StringView("accessibility"),
                    { QLatin1StringView("overrides"), QLatin1StringView("failures") }))
                sim.accessibilityStaging
                    = staging(reader, *accessibility, child(here, QLatin1StringView("accessibility")));
            // As with applications, a window with any problem is never added.
            if (reader.failed())
                return;
            desktop->addWindow(sim);
        }
    }

    void readTitle(const QJsonObject &window, const QString &path, SimWindow &sim)
    {
        // The base64 text may be up to twice the title limit in characters, because base64 expands
        // the bytes it encodes.
        const auto title = reader.string(window, path, QLatin1StringView("title"), maximumTitleLength);
        const auto encoded = reader.string(window, path, QLatin1StringView("titleBytesBase64"), maximumTitleLength * 2);
        // Giving both forms is refused; giving neither leaves the title empty.
        if (title && encoded) {
            reader.fail(path, QStringLiteral("give either title or titleBytesBase64"));
            return;
        }
        sim.title = title.value_or(QString());
        if (!encoded)
            return;
        // Invalid base64 characters abort the decoding instead of being skipped, so damaged input
        // fails instead of yielding a shorter title.
        const auto decoded
            = QByteArray::fromBase64Encoding(encoded->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            reader.fail(child(path, QLatin1StringView("titleBytesBase64")), QStringLiteral("not valid base64"));
            return;
        }
        // The decoded bytes go to setTitleBytes as they are, not through the title string.
        sim.setTitleBytes(*decoded);
    }

    void readDock(const QJsonObject &root)
    {
        const QString path = QStringLiteral("dock");
        const auto json = reader.optionalObject(root, {}, QLatin1StringView("dock"),
            { QLatin1StringView("pid"), QLatin1StringView("edge"), QLatin1StringView("tileSize"),
                QLatin1StringView("activationPolicy"), QLatin1StringView("accessibility"),
                QLatin1StringView("items") });
        // The dock is skipped once anything has failed, since its pid check depends on a complete
        // pid set.
        if (!json || reader.failed())
            return;
        SimDock dock;
        dock.pid = qint32(reader.integer(*json, path, QLatin1StringView("pid"), 1, INT32_MAX).value_or(0));
        // The dock's process must not share a pid with any application read above.
        if (pids.contains(dock.pid))
            reader.fail(child(path, QLatin1StringView("pid")), QStringLiteral("used by an application"));
        dock.edge = reader
                        .choice(*json, path, QLatin1StringView("edge"),
                            Names<SimDock::Edge> { { QLatin1StringView("bottom"), SimDock::Edge::bottom },
                                { QLatin1StringView("left"), SimDock::Edge::left },
                                { QLatin1StringView("right"), SimDock::Edge::right } })
                        .value_or(dock.edge);
        // The tile size lies from 16 to 256 and otherwise keeps the SimDockItem default.
        dock.tileSize = reader.number(*json, path, QLatin1StringView("tileSize"), 16, 256).value_or(dock.tileSize);
        const QJsonArray items = reader.array(*json, path, QLatin1StringView("items"), maximumDockItems);
        for (qsizetype i = 0; i < items.size(); ++i)
            dock.items << readDockItem(items[i], item(child(path, QLatin1StringView("items")), i));
        SimApplication process;
        // Responsiveness is read into a scratch SimApplication because the dock's process only
        // exists after setDock. Its fields are copied over below.
        readResponsiveness(*json, path, process);
        const auto policy = reader.choice(*json, path, QLatin1StringView("activationPolicy"), activationPolicies);
        if (reader.failed())
            return;
        // setDock returns the pid of the process it set up, and the following update is applied to
        // that process.
        const qint32 pid = desktop->setDock(dock);
        desktop->updateApplication(pid, [&](SimApplication &app) {
            app.accessibilityLatency = process.accessibilityLatency;
            app.answersAccessibility = process.answersAccessibility;
            app.accessibilityStaging = process.accessibilityStaging;
            // An absent policy keeps whatever setDock gave the process.
            app.activationPolicy = policy.value_or(app.activationPolicy);
        });
    }

    // Every field is optional. The kind defaults to the SimDockItem default, and the text fields
    // and URL default to empty.
    SimDockItem readDockItem(const QJsonValue &value, const QString &path)
    {
        const QJsonObject json = reader.object(value, path,
            { QLatin1StringView("kind"), QLatin1StringView("bundleIdentifier"), QLatin1StringView("title"),
                QLatin1StringView("url"), QLatin1StringView("urlAsString"), QLatin1StringView("badge"),
                QLatin1StringView("accessibility") });
        SimDockItem dockItem;
        dockItem.kind
            = reader
                  .choice(json, path, QLatin1StringView("kind"),
                      Names<SimDockItem::Kind> { { QLatin1StringView("application"), SimDockItem::Kind::application },
                          { QLatin1StringView("folder"), SimDockItem::Kind::folder },
                          { QLatin1StringView("trash"), SimDockItem::Kind::trash },
                          { QLatin1StringView("separator"), SimDockItem::Kind::separator } })
                  .value_or(dockItem.kind);
        dockItem.bundleIdentifier
            = reader.string(json, path, QLatin1StringView("bundleIdentifier")).value_or(QString());
        dockItem.title = reader.string(json, path, QLatin1StringView("title")).value_or(QString());
        dockItem.url = reader.url(json, path, QLatin1StringView("url")).value_or(QUrl());
        dockItem.urlAsString = reader.boolean(json, path, QLatin1StringView("urlAsString")).value_or(false);
        dockItem.badge = reader.string(json, path, QLatin1StringView("badge")).value_or(QString());
        if (const auto accessibility = reader.optionalObject(json, path, QLatin1StringView("accessibility"),
                { QLatin1StringView("overrides"), QLatin1StringView("failures") }))
            dockItem.accessibilityStaging
                = staging(reader, *accessibility, child(path, QLatin1StringView("accessibility")));
        return dockItem;
    }

    // Each entry must name a window read earlier, and no window may appear twice. For example, [3,
    // 1, 3] fails at "stackingOrder[2]".
    void readStacking(const QJsonObject &root)
    {
        const QString path = QStringLiteral("stackingOrder");
        const QJsonArray order = reader.array(root, {}, QLatin1StringView("stackingOrder"), maximumWindows);
        QList<quint32> numbers;
        QSet<quint32> named;
        for (qsizetype i = 0; i < order.size(); ++i) {
            const auto number = reader.integer(order[i], item(path, i), 1, UINT32_MAX);
            if (number && (!windowNumbers.contains(quint32(*number)) || named.contains(quint32(*number))))
                reader.fail(item(path, i), QStringLiteral("names no window, or one named before"));
            numbers << quint32(number.value_or(0));
            named.insert(quint32(number.value_or(0)));
        }
        // The order is applied only when every entry is valid; an empty or absent list leaves the
        // order the windows were added in.
        if (!reader.failed() && !numbers.isEmpty())
            desktop->setStackingOrder(numbers);
    }

    void readFrontmost(const QJsonObject &root)
    {
        if (root.contains(QLatin1StringView("frontmost"))) {
            const auto pid = reader.integer(root, {}, QLatin1StringView("frontmost"), 1, INT32_MAX);
            // The pid must belong to an application from the file, so the dock's process and the
            // own application cannot be named here.
            if (pid && !pids.contains(qint32(*pid)))
                reader.fail(QStringLiteral("frontmost"), QStringLiteral("names no application"));
            if (!reader.failed())
                desktop->setFrontmostApplication(qint32(*pid));
            return;
        }
        // As after a login: the application of the frontmost ordinary window is active.
        for (const SimWindow &window : desktop->windows()) {
            const auto owner = desktop->application(window.ownerPID);
            if (window.layer == 0 && desktop->isWindowOnScreen(window.windowNumber) && owner
                && owner->activationPolicy == RunningApplication::ActivationPolicy::regular) {
                desktop->setFrontmostApplication(window.ownerPID);
                return;
            }
        }
    }

    void readPermissionsAndInput(const QJsonObject &root)
    {
        const QString path = QStringLiteral("permissions");
        // When the section is present, missing entries default to both permissions granted and
        // event taps not refused. When it is absent, the desktop keeps its own settings.
        if (const auto permissions = reader.optionalObject(root, {}, QLatin1StringView("permissions"),
                { QLatin1StringView("accessibility"), QLatin1StringView("screenRecording"),
                    QLatin1StringView("eventTapsRefused") })) {
            desktop->setAccessibilityGranted(
                reader.boolean(*permissions, path, QLatin1StringView("accessibility")).value_or(true));
            desktop->setScreenRecordingGranted(
                reader.boolean(*permissions, path, QLatin1StringView("screenRecording")).value_or(true));
            desktop->setEventTapsRefused(
                reader.boolean(*permissions, path, QLatin1StringView("eventTapsRefused")).value_or(false));
        }
        if (const auto pointer = reader.point(root, {}, QLatin1StringView("pointer")))
            desktop->movePointer(*pointer);
        // Any value from 0 to 0xFFFFFFFF is accepted as raw modifier bits.
        if (const auto flags = reader.integer(root, {}, QLatin1StringView("modifierFlags"), 0, 0xFFFFFFFF))
            desktop->setModifierFlags(ModifierFlags(*flags));
    }

    void readLoginItem(const QJsonObject &root)
    {
        const QString path = QStringLiteral("loginItem");
        const auto login = reader.optionalObject(root, {}, QLatin1StringView("loginItem"),
            { QLatin1StringView("status"), QLatin1StringView("needsApproval"), QLatin1StringView("failure") });
        if (!login)
            return;
        // A missing status reads as notRegistered, while needsApproval decides what a later
        // register call moves to.
        desktop->setLoginItemStatus(
            reader
                .choice(*login, path, QLatin1StringView("status"),
                    Names<LoginItem::Status> { { QLatin1StringView("notRegistered"), LoginItem::Status::notRegistered },
                        { QLatin1StringView("enabled"), LoginItem::Status::enabled },
                        { QLatin1StringView("requiresApproval"), LoginItem::Status::requiresApproval },
                        { QLatin1StringView("notFound"), LoginItem::Status::notFound } })
                .value_or(LoginItem::Status::notRegistered));
        desktop->setLoginItemNeedsApproval(
            reader.boolean(*login, path, QLatin1StringView("needsApproval")).value_or(false));
        // An absent failure passes nullopt. When a failure message is given, SimLoginItem refuses
        // every change with that text.
        desktop->setLoginItemFailure(reader.string(*login, path, QLatin1StringView("failure")));
    }

    void readFaults(const QJsonObject &root)
    {
        const QString path = QStringLiteral("faults");
        const auto faults = reader.optionalObject(root, {}, QLatin1StringView("faults"),
            { QLatin1StringView("windowServerAvailable"), QLatin1StringView("shareableContentAvailable"),
                QLatin1StringView("captureLatencyMs") });
        if (!faults)
            return;
        // Both services default to available; the capture latency changes only when it is given.
        desktop->setWindowServerAvailable(
            reader.boolean(*faults, path, QLatin1StringView("windowServerAvailable")).value_or(true));
        desktop->setShareableContentAvailable(
            reader.boolean(*faults, path, QLatin1StringView("shareableContentAvailable")).value_or(true));
        if (const auto latency
            = reader.integer(*faults, path, QLatin1StringView("captureLatencyMs"), 0, maximumLatencyMs))
            desktop->setCaptureLatency(milliseconds(*latency));
    }

    QString required(const QJsonObject &json, const QString &path, QLatin1StringView key)
    {
        // An absent value and an empty string both fail as "missing". A value that is not a string
        // has already failed with "expected a string", which stays first.
        const auto text = reader.string(json, path, key);
        if (!text || text->isEmpty())
            reader.fail(child(path, key), QStringLiteral("missing"));
        return text.value_or(QString());
    }

    Reader reader;
    std::shared_ptr<SimDesktop> desktop;
    // Holds application pids only, filled by readApplications.
    QSet<qint32> pids;
    // Window numbers across all applications, used by readStacking.
    QSet<quint32> windowNumbers;
    qsizetype windowCount = 0;
};

} // namespace

SimScenario::Result SimScenario::parse(const QByteArray &json, Scheduler &scheduler)
{
    // The size is checked before parsing, so an oversized input is never handed to the JSON
    // parser. File-level problems carry an empty path.
    if (json.size() > maximumFileSize)
        return Result::failure({ {}, QStringLiteral("larger than %1 bytes").arg(maximumFileSize) });
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Result::failure(
            { {}, QStringLiteral("not JSON (%1 at byte %2)").arg(parseError.errorString()).arg(parseError.offset) });
    if (!document.isObject())
        return Result::failure({ {}, QStringLiteral("expected an object at the top") });
    return ScenarioBuilder(scheduler).build(document.object());
}

SimScenario::Result SimScenario::load(const QString &path, Scheduler &scheduler)
{
    // A read problem becomes a result naming the path and the reason. Bytes that are read go
    // through parse, which checks their size again.
    const auto contents = QuorBoundedFile::read(path, maximumFileSize);
    if (!contents)
        return Result::failure({ {}, QStringLiteral("cannot read %1: %2").arg(path, contents.error().reason) });
    return parse(contents.value(), scheduler);
}

SimScenario::Result SimScenario::builtIn(Scheduler &scheduler)
{
    // The ":/" prefix names a Qt resource compiled into the program.
    return load(QStringLiteral(":/swivra/sim/desktop.json"), scheduler);
}

SimScenario::Result SimScenario::fromEnvironment(Scheduler &scheduler)
{
    const QString path = qEnvironmentVariable(environmentVariable);
    // An unset or empty variable selects the built-in scenario; any other value is read as a file
    // path.
    return path.isEmpty() ? builtIn(scheduler) : load(path, scheduler);
}

} // namespace swivra

/*
 * Builds the application's bundle once, registering the compiled-in resources first, and answers
 * lookups against its information dictionary and its two resource folders. main() holds the one
 * static instance, made on first call. trimmedString() builds on objectForInfoDictionaryKey(), and
 * pathForResource() tries the installed folder before the resource folder.
 */
#include "kit/foundation/QuorBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The resources compiled into the kit library; a static library needs them registered by hand,
// and the registration must be made outside any namespace.
static void initBundleResources()
{
    Q_INIT_RESOURCE(bundle);
}

namespace swivra {

QuorBundle::QuorBundle(QVariantMap info, QString resourceDirectory, QString installedDirectory)
    : info(std::move(info))
    , resources(std::move(resourceDirectory))
    , installed(std::move(installedDirectory))
{ }

const QuorBundle &QuorBundle::main()
{
    // Made once, on the first call, by C++ static initialisation. The installed folder is decided
    // at that moment, so a first call before the application object exists leaves it empty for the
    // rest of the process.
    static const QuorBundle bundle = [] {
        initBundleResources();
        return QuorBundle(
            {
                { QStringLiteral("CFBundleShortVersionString"), QStringLiteral(SWIVRA_VERSION) },
                { QStringLiteral("CFBundleVersion"), QStringLiteral(SWIVRA_BUILD_NUMBER) },
                { QStringLiteral("CFBundleDisplayName"), QStringLiteral("Swivra") },
                { QStringLiteral("CFBundleName"), QStringLiteral("Swivra") },
                { QStringLiteral("CFBundleIdentifier"), QStringLiteral(SWIVRA_BUNDLE_IDENTIFIER) },
            },
            QStringLiteral(":/bundle"),
            // Known once the application object exists (an installation's share folder).
            QCoreApplication::instance()
                ? QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/swivra"))
                : QString());
    }();
    return bundle;
}

std::optional<QVariant> QuorBundle::objectForInfoDictionaryKey(const QString &key) const
{
    const auto found = info.constFind(key);
    if (found == info.cend())
        return std::nullopt;
    return *found;
}

std::optional<QString> QuorBundle::trimmedString(const QString &key) const
{
    const auto value = objectForInfoDictionaryKey(key);
    // Only a value stored as a QString counts: a number or a byte array under the key gives
    // nullopt, not a converted string.
    if (!value || value->typeId() != QMetaType::QString)
        return std::nullopt;
    const QString trimmed = value->toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> QuorBundle::pathForResource(const QString &name, const QString &extension) const
{
    if (name.isEmpty())
        return std::nullopt;
    const QString fileName = extension.isEmpty() ? name : name % u'.' % extension;
    // Installed copies come first. For name "help" and extension "txt", the installed folder's
    // help.txt is tried before the resource folder's, and an empty folder is skipped.
    for (const QString &folder : { installed, resources }) {
        if (folder.isEmpty())
            continue;
        const QString path = folder % u'/' % fileName;
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

} // namespace swivra

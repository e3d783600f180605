#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace swivra {

// What an application knows about itself: its information dictionary (version, build, names,
// identifier under the keys "CFBundleShortVersionString", "CFBundleVersion", "CFBundleDisplayName",
// "CFBundleName", "CFBundleIdentifier") and the folder its read-only resources live in.
// Immutable once made, so safe to read from any thread.
class QuorBundle
{
public:
    // `resourceDirectory` is a local folder or a Qt resource folder (":/…"); empty: no resources.
    // `installedDirectory`, when given, is looked in first: the copies an installation put on disk.
    explicit QuorBundle(QVariantMap info = {}, QString resourceDirectory = {}, QString installedDirectory = {});

    // The running application: its values come from the build, its resources from the installed
    // folder <program folder>/../share/swivra when the file is there, else from the compiled-in
    // resource folder ":/bundle".
    static const QuorBundle &main();

    // Absent when the key is not in the dictionary.
    std::optional<QVariant> objectForInfoDictionaryKey(const QString &key) const;
    // The key's value when present and a string, trimmed of white space and line breaks and
    // non-empty; absent otherwise.
    std::optional<QString> trimmedString(const QString &key) const;
    // The path of the resource `name` + "." + `extension`; absent when the bundle has no such file.
    std::optional<QString> pathForResource(const QString &name, const QString &extension) const;

    const QVariantMap &infoDictionary() const { return info; }
    const QString &resourceDirectory() const { return resources; }
    const QString &installedDirectory() const { return installed; }

private:
    QVariantMap info;
    QString resources;
    QString installed;
};

} // namespace swivra

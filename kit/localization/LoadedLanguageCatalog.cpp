#include "kit/localization/LoadedLanguageCatalog.h"

LoadedLanguageCatalog::LoadedLanguageCatalog(QHash<QString, QString> source)
{
    for (auto it = source.cbegin(); it != source.cend(); ++it) {
        if (!it.value().isEmpty())
            strings.insert(it.key(), it.value());
    }
}

const std::shared_ptr<const LoadedLanguageCatalog> &LoadedLanguageCatalog::empty()
{
    static const auto nothing = std::make_shared<const LoadedLanguageCatalog>();
    return nothing;
}

std::optional<QString> LoadedLanguageCatalog::lookup(const std::optional<QString> &key, const QString &en) const
{
    if (key) {
        const QString byKey = strings.value(*key);
        if (!byKey.isEmpty())
            return byKey;
    }
    const QString byText = strings.value(en);
    if (!byText.isEmpty())
        return byText;
    return std::nullopt;
}

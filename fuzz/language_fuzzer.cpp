// Bytes as a stored language choice or a platform language tag: decoding always yields one of the
// languages, agrees with the tag matcher, and every exact code decodes to its own language.
#include "kit/localization/QuorLanguage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdint>
#include <cstdlib>

using namespace swivra;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool isCase(QuorLanguage language)
{
    return language.value < QuorLanguage::caseCount;
}

bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const QString trimmed = text.trimmed();
    const QuorLanguage system = QuorLanguage::systemResolved();

    const QuorLanguage decoded = QuorLanguage::decode(text);
    require(isCase(decoded));
    require(QuorLanguage::fromJson(QJsonValue(text)) == decoded);

    const std::optional<QuorLanguage> matched = QuorLanguage::match(text);
    require(!matched || isCase(*matched));
    if (trimmed.isEmpty() || trimmed.compare(QuorLanguage::systemPreferenceCode, Qt::CaseInsensitive) == 0) {
        require(decoded == system);
    } else if (const auto exact = QuorLanguage::fromRawValue(trimmed)) {
        require(decoded == *exact && matched == exact);
    } else {
        require(decoded == matched.value_or(system));
    }
    if (isAscii(text))
        require(QuorLanguage::match(text.toUpper()) == matched && QuorLanguage::match(text.toLower()) == matched);

    // One language picked by the input: its code decodes to it exactly, wrapped in the input's own
    // white space, in any letter case, and with "_" for "-".
    if (size > 0) {
        const QuorLanguage language = QuorLanguage::allCases()[data[0] % QuorLanguage::caseCount];
        const QString code = language.rawValue();
        require(QuorLanguage::decode(code) == language);
        require(QuorLanguage::decode(u" \n\t" + code + u"\r\n") == language);
        require(QuorLanguage::fromJson(language.toJson()) == language);
        require(QuorLanguage::match(code.toUpper()) == language);
        require(QuorLanguage::match(QString(code).replace(u'-', u'_')) == language);
    }

    // Values that are not strings count as empty.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    for (const QJsonValue value : document.array()) {
        const QuorLanguage fromValue = QuorLanguage::fromJson(value);
        require(isCase(fromValue));
        require(value.isString() ? fromValue == QuorLanguage::decode(value.toString()) : fromValue == system);
    }
    return 0;
}

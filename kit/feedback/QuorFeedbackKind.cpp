/*
 * Maps each feedback kind to its wire value, symbol name and English and Turkish titles through
 * one table indexed by the enum's value. Parsing goes the other way, matching raw text against the
 * all-cases array.
 */
#include "kit/feedback/QuorFeedbackKind.h"

#include "kit/foundation/QuorRawValue.h"
#include "kit/localization/QuorText.h"

namespace swivra {

namespace {

struct KindData
{
    const char *rawValue;
    const char *symbolName;
    const char *titleEN; // UTF-8
    const char *titleTR;
};

// Indexed by QuorFeedbackKind.
constexpr KindData kindTable[] = {
    { "bug", "ladybug.fill", "Bug Report", "Hata Bildirimi" },
    { "feature", "sparkles", "Feature & Improvement", "Özellik & İyileştirme" },
    { "new_app", "lightbulb.fill", "New App Idea", "Yeni Program Fikri" },
    { "general", "bubble.left.and.bubble.right.fill", "General Feedback", "Genel Görüş" },
};

const KindData &dataOf(QuorFeedbackKind kind)
{
    // The table rows must follow the enum's order. For example, newApp (value 2) selects the
    // "new_app" row.
    return kindTable[static_cast<int>(kind)];
}

} // namespace

QString rawValue(QuorFeedbackKind kind)
{
    return QString::fromLatin1(dataOf(kind).rawValue);
}

std::optional<QuorFeedbackKind> quorFeedbackKindFromRawValue(QStringView raw)
{
    // Text that matches no kind's raw value gives nullopt.
    return quorCaseFromRawValue<QuorFeedbackKind>(quorFeedbackKindAllCases, raw);
}

QString symbolName(QuorFeedbackKind kind)
{
    return QString::fromLatin1(dataOf(kind).symbolName);
}

QString title(QuorFeedbackKind kind, QuorLanguage language)
{
    // Titles are decoded as UTF-8 because the Turkish ones contain non-ASCII letters.
    return quorText(QString::fromUtf8(dataOf(kind).titleEN), QString::fromUtf8(dataOf(kind).titleTR), language);
}

} // namespace swivra

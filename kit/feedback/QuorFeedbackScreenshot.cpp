/*
 * Formats the attachment's byte count in SI units with one decimal, using the language's locale.
 */
#include "kit/feedback/QuorFeedbackScreenshot.h"

namespace swivra {

QString QuorFeedbackScreenshot::formattedSize(QuorLanguage language) const
{
    return language.locale().formattedDataSize(data.size(), 1, QLocale::DataSizeSIFormat);
}

} // namespace swivra

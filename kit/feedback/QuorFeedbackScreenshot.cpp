#include "kit/feedback/QuorFeedbackScreenshot.h"

QString QuorFeedbackScreenshot::formattedSize(QuorLanguage language) const
{
    return language.locale().formattedDataSize(data.size(), 1, QLocale::DataSizeSIFormat);
}

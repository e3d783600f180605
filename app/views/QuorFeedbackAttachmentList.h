#pragma once

#include "kit/feedback/QuorFeedbackScreenshot.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSize>
#include <QtQml/qqmlregistration.h>

namespace swivra {

// The feedback form's attachments as the view lists them: id, file name, size text and a small
// thumbnail as a data URL. Thumbnails are decoded once per attachment at a bounded size (never
// the full image), and an image too large to decode safely gets none. Main thread only.
class QuorFeedbackAttachmentList : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { attachmentIdRole = Qt::UserRole + 1, filenameRole, sizeTextRole, thumbnailRole };

    // The box thumbnails fit in, in pixels (twice what the view shows, for dense screens).
    static constexpr QSize thumbnailBox { 192, 144 };
    // Images of more pixels than this get no thumbnail: decoding one would take hundreds of
    // megabytes for a picture the size of a stamp.
    static constexpr qint64 maximumDecodedPixels = 50'000'000;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the form's list; thumbnails of attachments already shown are kept.
    void setScreenshots(const QList<QuorFeedbackScreenshot> &screenshots, QuorLanguage language);

    // A PNG data URL of `data` scaled into `box`, or empty when it is no picture or one of more
    // than `maximumPixels` pixels.
    static QString thumbnailDataURL(const QByteArray &data, QSize box, qint64 maximumPixels = maximumDecodedPixels);

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        QUuid id;
        QString filename;
        QString sizeText;
        QString thumbnail;
    };
    QList<Row> rows;
};

} // namespace swivra

/*
 * Serves the attachment rows to the view, each holding display values that setScreenshots computes
 * once and data hands out by role. setScreenshots rebuilds the rows from the form's list, reusing
 * a row's thumbnail by id when that attachment was already shown and otherwise decoding it through
 * thumbnailDataURL. The model resets on every call and signals countChanged only when the number
 * of rows differs.
 */
#include "QuorFeedbackAttachmentList.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace swivra {

int QuorFeedbackAttachmentList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

QVariant QuorFeedbackAttachmentList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rows.size())
        return {};
    const Row &row = rows[index.row()];
    switch (role) {
    case attachmentIdRole:
        return row.id.toString(QUuid::WithoutBraces);
    case filenameRole:
        return row.filename;
    case sizeTextRole:
        return row.sizeText;
    case thumbnailRole:
        return row.thumbnail;
    default:
        return {};
    }
}

QHash<int, QByteArray> QuorFeedbackAttachmentList::roleNames() const
{
    return { { attachmentIdRole, "attachmentId" }, { filenameRole, "filename" }, { sizeTextRole, "sizeText" },
        { thumbnailRole, "thumbnail" } };
}

QString QuorFeedbackAttachmentList::thumbnailDataURL(const QByteArray &data, QSize box, qint64 maximumPixels)
{
    // QBuffer needs a non-const byte array to wrap, so the data is copied first.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the image header without decoding pixels; the qint64 product cannot
    // overflow, and unreadable data or too many pixels yields an empty string.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > maximumPixels)
        return {};
    // The reader scales while it decodes where the format allows (JPEG decodes at a fraction).
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG"))
        return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

void QuorFeedbackAttachmentList::setScreenshots(const QList<QuorFeedbackScreenshot> &screenshots, QuorLanguage language)
{
    QHash<QUuid, QString> known;
    // Thumbnails are remembered by id, empty ones included, so a picture that failed to decode is
    // not tried again.
    for (const Row &row : std::as_const(rows))
        known.insert(row.id, row.thumbnail);
    QList<Row> next;
    next.reserve(screenshots.size());
    for (const QuorFeedbackScreenshot &screenshot : screenshots) {
        const auto found = known.constFind(screenshot.id);
        next.append({
            .id = screenshot.id,
            .filename = screenshot.filename,
            .sizeText = screenshot.formattedSize(language),
            .thumbnail = found != known.constEnd() ? *found : thumbnailDataURL(screenshot.data, thumbnailBox),
        });
    }
    // The count is compared before the rows are replaced, since afterwards both sizes are the
    // same.
    const bool countChanges = next.size() != rows.size();
    beginResetModel();
    rows = std::move(next);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

} // namespace swivra

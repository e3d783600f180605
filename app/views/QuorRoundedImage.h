#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace swivra {

// An image clipped to a rounded rectangle with smooth edges. `fill` true fills the bounds with the
// aspect ratio kept and the overflow cropped; false fits the image inside. `ready` says whether
// the source gave an image; `loads` counts the loads of the source (a view that shows many of
// these items reloads only those whose source changed).
class QuorRoundedImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RoundedImage)

    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY fillChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY readyChanged)
    Q_PROPERTY(int loads READ loads NOTIFY loadsChanged)

public:
    explicit QuorRoundedImage(QQuickItem *parent = nullptr);

    QUrl source() const { return sourceUrl; }
    void setSource(const QUrl &url);
    qreal radius() const { return cornerRadius; }
    void setRadius(qreal value);
    bool fill() const { return fillBounds; }
    void setFill(bool value);
    bool ready() const { return !image.isNull(); }
    QSize imageSize() const { return image.size(); }
    int loads() const { return loadCount; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();
    void fillChanged();
    void readyChanged();
    void loadsChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void load();

    QUrl sourceUrl;
    qreal cornerRadius = 0;
    bool fillBounds = true;
    QImage image;
    // The image scaled for the current size, made on the first paint at that size.
    QImage scaled;
    int loadCount = 0;
};

} // namespace swivra

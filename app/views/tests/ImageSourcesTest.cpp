#include "app/views/QuorLookupImageProvider.h"
#include "app/views/QuorSymbolImageProvider.h"
#include "app/views/QuorSymbols.h"
#include "app/views/QuorViewEngine.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using namespace swivra;

TEST(Symbols, EverySymbolDrawsInItsTint)
{
    // The three channels differ, so a drawing that swapped or dropped a channel would fail the
    // checks below.
    const QColor tint(0xFF, 0x64, 0x7C);
    for (const QString &name : QuorSymbols::names()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(QFile::exists(QuorSymbols::resourcePath(name)));
        const QImage image = QuorSymbolImageProvider::render(name, tint, QSize(24, 24));
        ASSERT_EQ(image.size(), QSize(24, 24));
        int covered = 0;
        int clear = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // qUnpremultiply turns the pixel back into its straight colour so it can be
                // compared with the tint; only pixels above alpha 200 are compared because at low
                // alpha rounding makes the recovered colour unreliable.
                const QColor pixel = QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
                if (pixel.alpha() == 0) {
                    ++clear;
                } else if (pixel.alpha() > 200) {
                    ++covered;
                    EXPECT_NEAR(pixel.red(), tint.red(), 2);
                    EXPECT_NEAR(pixel.green(), tint.green(), 2);
                    EXPECT_NEAR(pixel.blue(), tint.blue(), 2);
                }
            }
        }
        // At least 11 nearly opaque pixels, so a blank render fails.
        EXPECT_GT(covered, 10) << "draws something";
        // More than 144 of the 576 pixels must be fully transparent, so a symbol that fills its
        // square fails.
        EXPECT_GT(clear, 24 * 24 / 4) << "leaves its background clear";
    }
}

// A drawing shipped in the set but not listed draws nothing where a view names it.
TEST(Symbols, EveryDrawingInTheSetIsListed)
{
    QStringList shipped = QDir(QStringLiteral(":/qt/qml/Swivra/symbols")).entryList({ QStringLiteral("*.svg") });
    // Drops the ".svg" suffix, so "minus.svg" becomes "minus", the form names() uses.
    for (QString &name : shipped)
        name.chop(4);
    // Without this, a wrong resource path would give two empty lists that compare equal.
    ASSERT_FALSE(shipped.isEmpty());
    QStringList listed = QuorSymbols::names();
    // Both lists are sorted because directory order and list order may differ; the comparison then
    // also catches names listed twice.
    shipped.sort();
    listed.sort();
    EXPECT_EQ(listed, shipped);
}

TEST(Symbols, CutOutPartsStayClear)
{
    // The check mark of a filled circle is see-through, not the tint.
    const QImage image
        = QuorSymbolImageProvider::render(QStringLiteral("checkmark.circle.fill"), Qt::white, QSize(48, 48));
    EXPECT_GT(qAlpha(image.pixel(24, 4)), 200) << "circle";
    EXPECT_LT(qAlpha(image.pixel(21, 30)), 60) << "check mark";
}

TEST(Symbols, UnknownNamesHaveNoUrlAndNoImage)
{
    QuorSymbols symbols;
    // Besides an empty and an unknown name, the list holds names with "..", which must be rejected
    // rather than resolved against the symbols folder.
    for (const QString &name : { QString(), QStringLiteral("doesnotexist"), QStringLiteral("../symbols/xmark"),
             QStringLiteral("xmark/../../minus") }) {
        EXPECT_FALSE(symbols.has(name));
        EXPECT_TRUE(symbols.url(name).isEmpty());
        EXPECT_TRUE(symbols.tinted(name, Qt::red).isEmpty());
        // An empty requested size is passed, so the null result comes from the unknown name and
        // not from the size.
        EXPECT_TRUE(QuorSymbolImageProvider::render(name, Qt::red, {}).isNull());
    }
}

TEST(Symbols, TintedUrlCarriesTheColourToTheProvider)
{
    QuorSymbols symbols;
    // Half alpha (0x80) checks that the tint's alpha travels through the URL as well as its
    // colour.
    const QUrl url = symbols.tinted(QStringLiteral("minus"), QColor(0x12, 0x34, 0x56, 0x80));
    EXPECT_EQ(url.scheme(), QLatin1String("image"));
    EXPECT_EQ(url.host(), QLatin1String("symbol"));
    QuorSymbolImageProvider provider;
    QSize size;
    const QImage image
        = provider.requestImage(url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1), &size, QSize(24, 24));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(size, QSize(24, 24));
    const QColor middle = QColor::fromRgba(qUnpremultiply(image.pixel(12, 12)));
    EXPECT_NEAR(middle.red(), 0x12, 2);
    EXPECT_NEAR(middle.blue(), 0x56, 2);
    // Alpha gets a tolerance of 3 rather than 2, leaving room for rounding at half alpha.
    EXPECT_NEAR(middle.alpha(), 0x80, 3);
}

TEST(LookupImageProvider, KeysRoundTripThroughTheUrl)
{
    QStringList asked;
    // The fake records every key it is asked for and returns a 400×200 image, so the aspect ratio
    // is 2:1.
    QuorLookupImageProvider provider([&](const QString &key) {
        asked.append(key);
        QImage image(400, 200, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        return image;
    });
    // Space, slash, '?', '#', '%' and non-ASCII letters would all break the URL if the key were
    // not encoded.
    const QString keys[] = { QStringLiteral("cg-4711"), QStringLiteral("ax-412-3"), QStringLiteral("a b/c?d#e%f"),
        QStringLiteral("ünïcode-ключ") };
    for (const QString &key : keys) {
        const QUrl url = QuorLookupImageProvider::url(QStringLiteral("thumbnail"), key, 7);
        ASSERT_TRUE(url.isValid()) << key.toStdString();
        EXPECT_EQ(url.host(), QLatin1String("thumbnail"));
        EXPECT_EQ(url.query(), QLatin1String("v=7"));
        // The id as the engine hands it over, in either spelling.
        for (QUrl::ComponentFormattingOption format : { QUrl::FullyEncoded, QUrl::PrettyDecoded }) {
            // The engine may hand over the id encoded or decoded, and keyOfId must return the same
            // key for both.
            const QString id = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | format).mid(1);
            EXPECT_EQ(QuorLookupImageProvider::keyOfId(id), key) << id.toStdString();
        }
    }
    QSize size;
    // The "?v=2" part is not part of the key. Fitting 400×200 into 100×100 scales by 0.25, giving
    // 100×50.
    const QImage scaled = provider.requestImage(QStringLiteral("cg-1?v=2"), &size, QSize(100, 100));
    EXPECT_EQ(asked.last(), QStringLiteral("cg-1"));
    EXPECT_EQ(scaled.size(), QSize(100, 50)) << "shrunk to the asked size, aspect kept";
    EXPECT_EQ(size, QSize(100, 50));
}

TEST(LookupImageProvider, AbsurdSizesComeBackWithinBounds)
{
    // Requested size is empty, so only the side cap applies: 1×20000 is clipped to maxImageSide
    // high, 20000×10000 is scaled to keep 2:1, and 640×400 stays as it is.
    const std::pair<QSize, QSize> cases[] = {
        { QSize(1, 20000), QSize(1, QuorLookupImageProvider::maxImageSide) },
        { QSize(20000, 10000),
            QSize(QuorLookupImageProvider::maxImageSide, QuorLookupImageProvider::maxImageSide / 2) },
        { QSize(640, 400), QSize(640, 400) },
    };
    for (const auto &[original, expected] : cases) {
        QImage image(original, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::blue);
        QuorLookupImageProvider provider([&](const QString &) { return image; });
        QSize size;
        EXPECT_EQ(provider.requestImage(QStringLiteral("cg-1?v=1"), &size, {}).size(), expected);
        EXPECT_EQ(size, expected);
    }
}

TEST(LookupImageProvider, NoImageIsANullImage)
{
    // A provider without a callback must still answer with a null image.
    QuorLookupImageProvider empty(nullptr);
    // Preset to 5×5 so the test sees requestImage overwrite the size.
    QSize size(5, 5);
    EXPECT_TRUE(empty.requestImage(QStringLiteral("cg-1?v=0"), &size, {}).isNull());
    EXPECT_EQ(size, QSize(0, 0)) << "a null image has no size";
}

TEST(ImageUrls, VersionsMakeDistinctUrls)
{
    QuorImageUrls urls;
    // A new version gives a different URL for the same key.
    EXPECT_NE(urls.thumbnail(QStringLiteral("cg-1"), 1), urls.thumbnail(QStringLiteral("cg-1"), 2));
    EXPECT_EQ(urls.appIcon(412, 3), QUrl(QStringLiteral("image://appicon/412?v=3")));
    EXPECT_TRUE(urls.thumbnail(QString(), 1).isEmpty());
    // Ids of zero and below give no URL.
    EXPECT_TRUE(urls.appIcon(0, 1).isEmpty());
    EXPECT_TRUE(urls.appIcon(-5, 1).isEmpty());
}

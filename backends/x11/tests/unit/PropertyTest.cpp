/*
 * Checks how raw X window properties decode into text, string lists, cardinals and icons. Values
 * are built by hand with a type atom, a format and bytes, plus a flag for a value cut short by the
 * read cap. Text decoding is chosen by the type, compared with the UTF-8 and compound text atoms
 * the caller passes in, and bad bytes are repaired, not rejected.
 */
#include "backends/x11/X11Property.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

// The test supplies the UTF-8 and compound text atoms itself; text() compares property types
// against whatever it is given.
constexpr xcb_atom_t utf8 = 300;
constexpr xcb_atom_t compound = 301;

X11Property::Value textValue(QByteArray bytes, xcb_atom_t type = utf8, bool truncated = false)
{
    return X11Property::Value { type, 8, std::move(bytes), truncated };
}

X11Property::Value cardinalValue(const QList<uint32_t> &items)
{
    // Items are copied in host byte order, the order format-32 data has once read from the server.
    QByteArray bytes(items.size() * 4, Qt::Uninitialized);
    // An empty list skips the copy so memcpy never gets a pointer into an empty list.
    if (!items.isEmpty())
        std::memcpy(bytes.data(), items.constData(), size_t(bytes.size()));
    return X11Property::Value { XCB_ATOM_CARDINAL, 32, bytes, false };
}

struct TextCase
{
    const char *name;
    X11Property::Value value;
    std::optional<QString> expected;
};

} // namespace

TEST(X11PropertyText, DecodesEachEncodingAndRepairsBadBytes)
{
    const QString replacement(QChar::ReplacementCharacter);
    const TextCase cases[] = {
        { "utf-8", textValue("Merhaba d\xC3\xBCnya"), QStringLiteral("Merhaba dünya") },
        { "invalid utf-8 becomes U+FFFD",
            textValue("a\xFF"
                      "b"),
            QStringLiteral("a") + replacement + QStringLiteral("b") },
        { "a character cut by the read cap is dropped", textValue("ok\xE4\xBD", utf8, true), QStringLiteral("ok") },
        { "latin-1", textValue("caf\xE9", XCB_ATOM_STRING), QStringLiteral("café") },
        { "compound text keeps ASCII only", textValue("ab\x1B$Bc", compound),
            QStringLiteral("ab") + replacement + QStringLiteral("$Bc") },
        { "NUL ends the text", textValue(QByteArray("one\0two", 7)), QStringLiteral("one") },
        { "empty", textValue(""), QString() },
        { "another type is no text", X11Property::Value { XCB_ATOM_ATOM, 8, "x", false }, std::nullopt },
        { "another format is no text", X11Property::Value { utf8, 32, "abcd", false }, std::nullopt },
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(X11Property::text(c.value, utf8, compound), c.expected) << c.name;
    EXPECT_EQ(X11Property::text(std::nullopt, utf8, compound), std::nullopt);

    // The same bytes without the truncated flag keep their broken end as a replacement character.
    const QString wholeButBroken = *X11Property::text(textValue("ok\xE4\xBD"), utf8, compound);
    EXPECT_TRUE(wholeButBroken.startsWith(QStringLiteral("ok")) && wholeButBroken.endsWith(replacement))
        << "a value that was read whole keeps its broken end, repaired";
}

TEST(X11PropertyText, ClassListSplitsAtNul)
{
    // The trailing NUL does not add an empty third item.
    const auto parts = X11Property::stringList(textValue(QByteArray("xterm\0XTerm\0", 12), XCB_ATOM_STRING));
    EXPECT_EQ(parts, (QList<QString> { QStringLiteral("xterm"), QStringLiteral("XTerm") }));
    EXPECT_TRUE(X11Property::stringList(std::nullopt).isEmpty());
}

TEST(X11PropertyCardinals, ReadOnlyWholeItemsOfFormat32)
{
    EXPECT_EQ(X11Property::cardinals(cardinalValue({ 1, 2, 3 })), (QList<uint32_t> { 1, 2, 3 }));
    // An empty value and a value of format 8 both have no first cardinal.
    EXPECT_EQ(X11Property::firstCardinal(cardinalValue({})), std::nullopt);
    EXPECT_EQ(X11Property::firstCardinal(textValue("abcd")), std::nullopt);
}

TEST(X11PropertyIcon, PicksTheSizeNearestAboveAndRefusesAbsurdHeaders)
{
    // Builds one icon entry as width, height and then width times height copies of one pixel.
    auto icon = [](uint32_t w, uint32_t h, uint32_t pixel) {
        QList<uint32_t> data { w, h };
        for (uint32_t i = 0; i < w * h; ++i)
            data.append(pixel);
        return data;
    };
    struct Case
    {
        const char *name;
        QList<uint32_t> data;
        QSize expected;
    };
    const Case cases[] = {
        { "one icon", icon(16, 16, 0xFFFF0000), QSize(16, 16) },
        { "smallest at least 64 wins", icon(16, 16, 1) + icon(128, 128, 2) + icon(64, 64, 3), QSize(64, 64) },
        { "else the largest", icon(16, 16, 1) + icon(32, 32, 2), QSize(32, 32) },
        { "zero size is refused", QList<uint32_t> { 0, 0 }, QSize(0, 0) },
        { "a header of 65535 x 65535 is refused", QList<uint32_t> { 65535, 65535, 1, 2, 3, 4 }, QSize(0, 0) },
        { "pixels past the data are refused", QList<uint32_t> { 4, 4, 1, 2, 3 }, QSize(0, 0) },
        { "a bad entry after a good one keeps the good one", icon(8, 8, 1) + QList<uint32_t> { 9999, 1 }, QSize(8, 8) },
        { "no data", {}, QSize(0, 0) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(X11Property::icon(cardinalValue(c.data)).size(), c.expected) << c.name;

    const QImage red = X11Property::icon(cardinalValue(icon(2, 2, 0x80FF0000)));
    // The pixel word must come back unchanged, so no channel reordering or premultiplying is
    // applied.
    EXPECT_EQ(red.pixel(1, 1), 0x80FF0000u) << "the ARGB words are kept as they are";
}

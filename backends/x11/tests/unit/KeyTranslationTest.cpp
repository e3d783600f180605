/*
 * Checks the mapping between X key codes and the port's key codes in both directions, and how X
 * modifier state becomes the port's modifier flags. Flags are derived through a modifier map, so
 * the same state bits mean different modifiers when the server's map differs.
 */
#include "backends/x11/X11KeyTranslation.h"

#include <gtest/gtest.h>

using namespace swivra;

TEST(X11KeyTranslation, EvdevCodesMapToThePortsPhysicalKeys)
{
    // X key code = kernel key number + 8.
    const std::pair<uint8_t, KeyCode> cases[] = {
        { 23, KeyCodes::tab },
        { 9, KeyCodes::escape },
        { 36, KeyCodes::returnKey },
        { 25, KeyCodes::w },
        { 58, KeyCodes::m },
        { 24, KeyCodes::q },
        { 10, KeyCodes::digit1 },
        { 18, KeyCodes::digit9 },
        { 49, KeyCodes::grave },
        { 64, KeyCodes::option },
        { 108, KeyCodes::rightOption },
        { 50, KeyCodes::shift },
        { 133, KeyCodes::command },
        { 113, KeyCodes::leftArrow },
        { 114, KeyCodes::rightArrow },
        { 111, KeyCodes::upArrow },
        { 116, KeyCodes::downArrow },
        { 104, KeyCodes::keypadEnter },
    };
    // Each pair must convert both ways, so the table is a round trip, not only a lookup.
    for (const auto &[x, port] : cases) {
        EXPECT_EQ(X11KeyTranslation::keyCode(x), port) << int(x);
        EXPECT_EQ(X11KeyTranslation::xKeyCode(port), x) << int(port);
    }
    // Codes outside the table, here the highest and zero, have no port key.
    EXPECT_EQ(X11KeyTranslation::keyCode(255), std::nullopt);
    EXPECT_EQ(X11KeyTranslation::keyCode(0), std::nullopt);
}

TEST(X11KeyTranslation, ModifierStateFollowsTheServersModifierMap)
{
    // The default map follows the core protocol masks: 0x1 shift, 0x2 lock, 0x4 control, 0x8 Mod1,
    // 0x10 Mod2, 0x40 Mod4.
    const X11KeyTranslation::ModifierBits standard;
    EXPECT_EQ(X11KeyTranslation::modifierFlags(0x1 | 0x8, standard), ModifierFlag::shift | ModifierFlag::option);
    EXPECT_EQ(X11KeyTranslation::modifierFlags(0x4 | 0x40 | 0x2, standard),
        ModifierFlag::control | ModifierFlag::command | ModifierFlag::capsLock);
    EXPECT_EQ(X11KeyTranslation::modifierFlags(0x10, standard), 0u) << "NumLock (Mod2) is no modifier of the ports";

    // Here option sits on bit 5, so bit 5 maps to option and the usual 0x8 maps to nothing.
    const X11KeyTranslation::ModifierBits altOnMod3 { 1 << 5, 1 << 6 };
    EXPECT_EQ(X11KeyTranslation::modifierFlags(1 << 5, altOnMod3), ModifierFlag::option);
    EXPECT_EQ(X11KeyTranslation::modifierFlags(0x8, altOnMod3), 0u);
}

TEST(X11KeyTranslation, ModifierKeysNameTheirFlag)
{
    // Left and right variants of a modifier key name the same flag; a non-modifier key names none.
    EXPECT_EQ(X11KeyTranslation::modifierOfKey(KeyCodes::option), ModifierFlag::option);
    EXPECT_EQ(X11KeyTranslation::modifierOfKey(KeyCodes::rightOption), ModifierFlag::option);
    EXPECT_EQ(X11KeyTranslation::modifierOfKey(KeyCodes::rightShift), ModifierFlag::shift);
    EXPECT_EQ(X11KeyTranslation::modifierOfKey(KeyCodes::tab), std::nullopt);
}

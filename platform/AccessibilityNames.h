#pragma once

#include <QLatin1StringView>

namespace swivra {

// The names of the accessibility attributes, actions, roles and subroles the services use, as
// the platform spells them. Backends that build their own tree answer to the same names.
namespace AccessibilityAttribute {
inline constexpr QLatin1StringView windows { "AXWindows" }; // element list
inline constexpr QLatin1StringView role { "AXRole" }; // string
inline constexpr QLatin1StringView subrole { "AXSubrole" }; // string
inline constexpr QLatin1StringView title { "AXTitle" }; // string
inline constexpr QLatin1StringView minimized { "AXMinimized" }; // boolean, settable on windows
inline constexpr QLatin1StringView main { "AXMain" }; // boolean, settable on windows
inline constexpr QLatin1StringView position { "AXPosition" }; // point, top-left corner
inline constexpr QLatin1StringView size { "AXSize" }; // size
inline constexpr QLatin1StringView closeButton { "AXCloseButton" }; // element
inline constexpr QLatin1StringView parent { "AXParent" }; // element
inline constexpr QLatin1StringView url { "AXURL" }; // URL, sometimes a string
} // namespace AccessibilityAttribute

namespace AccessibilityAction {
inline constexpr QLatin1StringView raise { "AXRaise" };
inline constexpr QLatin1StringView press { "AXPress" };
} // namespace AccessibilityAction

namespace AccessibilityRole {
inline constexpr QLatin1StringView window { "AXWindow" };
} // namespace AccessibilityRole

namespace AccessibilitySubrole {
inline constexpr QLatin1StringView standardWindow { "AXStandardWindow" };
inline constexpr QLatin1StringView dialog { "AXDialog" };
inline constexpr QLatin1StringView floatingWindow { "AXFloatingWindow" };
inline constexpr QLatin1StringView applicationDockItem { "AXApplicationDockItem" };
} // namespace AccessibilitySubrole

} // namespace swivra

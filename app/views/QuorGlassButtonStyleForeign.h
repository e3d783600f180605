#pragma once

#include "kit/theme/QuorGlassButtonStyle.h"

#include <QtQml/qqmlregistration.h>

namespace swivra {

// Lets views read the kit's glass button style (Theme.glassButton(active)) as a value.
struct QuorGlassButtonStyleForeign
{
    Q_GADGET
    QML_FOREIGN(swivra::QuorGlassButtonStyle)
    QML_VALUE_TYPE(glassButtonStyle)
};

} // namespace swivra

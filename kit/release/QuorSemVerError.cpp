/*
 * Renders each error case as an English sentence from the fields its factory filled: the input for
 * invalidFormat, the versions for the others, and the bump kind's name through rawValue. A kind
 * value outside the enum yields an empty string.
 */
#include "kit/release/QuorSemVerError.h"

namespace swivra {

QString QuorSemVerError::localizedDescription() const
{
    switch (kind) {
    case invalidFormat:
        return u"Invalid SemVer 2.0.0 string: '" % input % u"' (expected MAJOR.MINOR.PATCH).";
    case downgradeNotAllowed:
        return u"Version downgrade blocked: " % from % u" -> " % to % u'.';
    case multiStepJumpBlocked:
        return u"Multi-step version jump blocked by Calderra policy: " % from % u" -> " % to
            % u". Only +1 increments are permitted.";
    case unexpectedBumpKind:
        return u"Transition " % from % u" -> " % to % u" does not match requested '" % rawValue(expected) % u"' bump.";
    case bumpOutOfRange:
        return u"Version " % from % u" cannot take a '" % rawValue(expected) % u"' bump: the number is at its largest.";
    }
    return {};
}

} // namespace swivra

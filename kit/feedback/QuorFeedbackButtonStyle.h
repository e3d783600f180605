#pragma once

namespace swivra {

// How the feedback button presents itself: an icon alone, or a pill with the icon and a label.
enum class QuorFeedbackButtonStyle : unsigned char { compactIcon, labeledPill };

} // namespace swivra

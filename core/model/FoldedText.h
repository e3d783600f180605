#pragma once

#include "kit/text/QuorFoldedText.h"

namespace swivra {

// The catalog folds titles, names and queries with the kit's text folding.
using FoldedText = QuorFoldedText;

} // namespace swivra

#pragma once

// Counting and cutting text by user-perceived characters lives in the text module.
#include "kit/text/QuorGraphemes.h"

#pragma once

#include "kit/localization/lzfse/LzfseDecoder.h"
#include "kit/localization/lzfse/LzfseOutput.h"

#include <cstdint>
#include <optional>
#include <span>

namespace swivra {

namespace lzfse {

inline constexpr size_t lzvnHeaderSize = 12;

// Runs the instructions of one LZVN block, which must produce exactly `rawBytes` bytes and end
// with its end-of-stream instruction on the payload's last byte. Matches may reach back into the
// output of earlier blocks; the match distance starts unset in every block.
std::optional<LzfseError> decodeLzvnBlock(std::span<const uint8_t> payload, uint32_t rawBytes, LzfseOutput &out);

} // namespace lzfse

} // namespace swivra

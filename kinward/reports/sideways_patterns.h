#pragma once
// The character patterns of the sideways tree chart (SIDEWAYS.DTA): 148
// patterns of 11 bytes, one byte per dot row of the turned page, drawn in
// sideways/sideways.glyphs and packed at build time.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kw {

inline constexpr std::string_view kSidewaysFileName = "SIDEWAYS.DTA";
constexpr int kSidewaysPatternBytes = 11;
constexpr int kSidewaysTextPatterns = 137;  // codes 32 to 168
constexpr int kSidewaysPatterns = 148;
constexpr int kSidewaysFileBytes = kSidewaysPatterns * kSidewaysPatternBytes;  // 1,628
// A shorter file is refused.
constexpr int kSidewaysLeastBytes = 1600;

// The line characters after the text patterns, in pattern order (137 on):
// horizontal, then the four whose codes the options may change (vertical,
// corner, vertical-and-right, horizontal-and-down) given here by their
// standard codes, then the six fixed ones.
inline constexpr std::array<std::uint8_t, 11> kSidewaysLineCodes = {196, 179, 192, 195, 194, 218,
                                                                    191, 217, 197, 180, 193};

// The packed patterns, exactly as SIDEWAYS.DTA holds them.
std::span<const std::uint8_t> StoredSidewaysPatterns();

}  // namespace kw

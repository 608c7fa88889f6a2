// Turns the float mix into 16-bit samples at a safe level.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

// Peaks may come no closer to full scale than this (-1 dBFS).
inline constexpr double kPeakCeiling = 0.891;

// Applies `volume`; a mix whose peak would pass the ceiling is scaled down as a whole, so it
// never clips or distorts. Quieter mixes keep the level the score asked for.
std::vector<std::int16_t> ToPcm(const std::vector<float>& mix, double volume);

}  // namespace synth

#pragma once
// The benchmarks' spread figures: one fraction's value among single samples.
#include <algorithm>
#include <cstddef>
#include <vector>

// The value below which the fraction of the samples lies (0.5 the median, 1.0 the largest);
// 0 without samples. Reorders the samples.
inline double Percentile(std::vector<double>& samples, double fraction) {
  if (samples.empty()) return 0;
  const std::size_t at = std::min(samples.size() - 1, static_cast<std::size_t>(fraction * samples.size()));
  std::nth_element(samples.begin(), samples.begin() + static_cast<long>(at), samples.end());
  return samples[at];
}

/*
 * Resamples a picture in two one-dimensional passes, so the taps of the two axes add up per pixel
 * instead of multiplying. The weights for each output column and row are worked out once, before
 * any pixel is read. Colour stays in floating point between the passes and is rounded to bytes
 * only at the end.
 */
#include "picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace fp {

namespace {

// The source pixels one output pixel along an axis is made of, and their weights (summing to 1).
struct Taps {
  // Source index that weights[0] belongs to. The whole run of weights lies inside the source, so
  // the passes read pixels without bounds checks.
  int first = 0;
  std::vector<float> weights;
};

std::vector<Taps> tapsFor(int sourceLength, int targetLength) {
  // Source pixels per output pixel: above 1 when shrinking, below 1 when enlarging. The radius
  // stays at least 1, so an enlarged pixel still blends its neighbours.
  const double step = static_cast<double>(sourceLength) / targetLength;
  const double radius = std::max(1.0, step);
  std::vector<Taps> all(static_cast<std::size_t>(targetLength));
  for (int out = 0; out < targetLength; ++out) {
    // Pixel centres lie at half positions, hence the two 0.5 shifts: from 4 pixels to 2, output 0
    // is centred at 0.5, between source pixels 0 and 1.
    const double centre = (out + 0.5) * step - 0.5;
    // First and last are the whole numbers strictly inside centre ± radius, where the tent is
    // above zero. For centre 0.5 and radius 2 they are -1 and 2.
    const int first = static_cast<int>(std::floor(centre - radius)) + 1;
    const int last = static_cast<int>(std::ceil(centre + radius)) - 1;
    Taps& taps = all[static_cast<std::size_t>(out)];
    // Taps beyond an edge count for the edge pixel.
    taps.first = std::clamp(first, 0, sourceLength - 1);
    const int end = std::clamp(last, 0, sourceLength - 1);
    taps.weights.assign(static_cast<std::size_t>(end - taps.first + 1), 0.0F);
    double total = 0;
    for (int in = first; in <= last; ++in) {
      const double weight = std::max(0.0, 1.0 - std::abs(in - centre) / radius);
      const int at = std::clamp(in, taps.first, end);
      // Adds rather than assigns, because several taps can fall on one edge pixel. In the 4 to 2
      // example the weights 0.25, 0.75, 0.75, 0.25 become 1, 0.75, 0.25.
      taps.weights[static_cast<std::size_t>(at - taps.first)] += static_cast<float>(weight);
      total += weight;
    }
    for (float& weight : taps.weights) {
      // Dividing by the total keeps flat areas at their brightness; the example ends as 0.5,
      // 0.375, 0.125.
      weight = static_cast<float>(weight / total);
    }
  }
  return all;
}

constexpr int kChannels = 3;

float channel(std::uint32_t pixel, int which) {
  return static_cast<float>((pixel >> (8 * which)) & 0xFFU);
}

std::uint32_t byteOf(float value, int which) {
  // Clamped before the shift, so a sum slightly above 255 cannot spill into the next channel.
  const float rounded = std::round(std::clamp(value, 0.0F, 255.0F));
  return static_cast<std::uint32_t>(rounded) << (8 * which);
}

}  // namespace

DecodedPicture scaledPicture(const DecodedPicture& source, Size size) {
  DecodedPicture scaled;
  // Set before the early returns, so even an empty result still names the file it came from.
  scaled.sourceDigest = source.sourceDigest;
  if (source.isEmpty() || size.width <= 0 || size.height <= 0) {
    return scaled;
  }
  scaled.width = size.width;
  scaled.height = size.height;
  if (size.width == source.width && size.height == source.height) {
    scaled.pixels = source.pixels;
    return scaled;
  }
  // Both lengths are above zero here, which the division in tapsFor needs.
  const std::vector<Taps> across = tapsFor(source.width, size.width);
  const std::vector<Taps> down = tapsFor(source.height, size.height);
  const auto sourceWidth = static_cast<std::size_t>(source.width);
  const auto targetWidth = static_cast<std::size_t>(size.width);

  // Across first, into rows of the new width and the old height, then down.
  std::vector<float> rows(targetWidth * static_cast<std::size_t>(source.height) * kChannels);
  for (std::size_t y = 0; y < static_cast<std::size_t>(source.height); ++y) {
    const std::uint32_t* in = source.pixels.data() + y * sourceWidth;
    float* out = rows.data() + y * targetWidth * kChannels;
    for (std::size_t x = 0; x < targetWidth; ++x) {
      const Taps& taps = across[x];
      float sums[kChannels] = {};
      for (std::size_t tap = 0; tap < taps.weights.size(); ++tap) {
        const std::uint32_t pixel = in[static_cast<std::size_t>(taps.first) + tap];
        for (int c = 0; c < kChannels; ++c) {
          sums[c] += taps.weights[tap] * channel(pixel, c);
        }
      }
      std::copy(sums, sums + kChannels, out + x * kChannels);
    }
  }
  // The new pixels are uninitialised, so the loops below must write each one.
  scaled.pixels.resize(targetWidth * static_cast<std::size_t>(size.height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(size.height); ++y) {
    const Taps& taps = down[y];
    std::uint32_t* out = scaled.pixels.data() + y * targetWidth;
    for (std::size_t x = 0; x < targetWidth; ++x) {
      float sums[kChannels] = {};
      for (std::size_t tap = 0; tap < taps.weights.size(); ++tap) {
        const float* in =
            rows.data() +
            ((static_cast<std::size_t>(taps.first) + tap) * targetWidth + x) * kChannels;
        for (int c = 0; c < kChannels; ++c) {
          sums[c] += taps.weights[tap] * in[c];
        }
      }
      // Alpha is not filtered; every resampled pixel is made opaque.
      std::uint32_t pixel = 0xFF000000U;
      for (int c = 0; c < kChannels; ++c) {
        pixel |= byteOf(sums[c], c);
      }
      out[x] = pixel;
    }
  }
  return scaled;
}

}  // namespace fp

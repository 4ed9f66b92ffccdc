#pragma once

// Pictures drawn larger or smaller than their own size, with the same filtering on every window
// system: each window then paints the result one pixel to one screen pixel.

#include "geometry.h"
#include "picture_decoder.h"

namespace fp {

// `source` resampled to `size` with a tent filter that widens with the reduction: bilinear where
// the picture grows, an average over the pixels each new one covers where it shrinks, so that
// neither edges stair-step nor fine detail flickers into noise. The same size gives a copy.
DecodedPicture scaledPicture(const DecodedPicture& source, Size size);

}  // namespace fp

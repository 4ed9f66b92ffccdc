#pragma once

// The photograph behind the doors as both windows paint it: one pixel to one screen pixel, at the
// place the scene gives the photograph (SceneElement::picture). At 120 dpi and below that is the
// built-in photograph itself. Above, it is drawn larger with the controls, from the program's
// copy of twice its size, which is decoded only then: so the designed resolution pays nothing for
// it, and 150 % and 200 % screens get a sharp photograph instead of a magnified one.

#include <functional>

#include "picture_decoder.h"

namespace fp {

class BackgroundPhotograph {
 public:
  // Decodes the built-in copy of twice the photograph's size.
  using SharpCopy = std::function<DecodedPicture()>;

  // `photograph`: the built-in photograph, decoded (kPhotographSize).
  BackgroundPhotograph(DecodedPicture photograph, SharpCopy sharpCopy);

  // Makes the picture for a layout at `dpi`. Throws where the sharp copy cannot be decoded.
  void follow(int dpi);

  // What to paint at the photograph's place, for the resolution followed last.
  const DecodedPicture& picture() const { return m_grown.isEmpty() ? m_photograph : m_grown; }
  const DecodedPicture& photograph() const { return m_photograph; }

 private:
  DecodedPicture m_photograph;
  SharpCopy m_sharpCopy;
  int m_grownFor = 0;
  DecodedPicture m_grown;  // empty while the photograph is drawn at its own size
};

}  // namespace fp

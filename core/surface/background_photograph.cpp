#include "background_photograph.h"

#include <utility>

#include "picture_scaling.h"
#include "window_layout.h"

namespace fp {

BackgroundPhotograph::BackgroundPhotograph(DecodedPicture photograph, SharpCopy sharpCopy)
    : m_photograph(std::move(photograph)), m_sharpCopy(std::move(sharpCopy)) {}

void BackgroundPhotograph::follow(int dpi) {
  if (!picturesGrow(dpi)) {
    m_grown = DecodedPicture{};
    m_grownFor = 0;
    return;
  }
  if (dpi == m_grownFor) {
    return;
  }
  // The sharp copy is only needed while it is scaled: ten megabytes decoded are not kept.
  const DecodedPicture sharp = m_sharpCopy();
  m_grown = scaledPicture(sharp, drawnPictureSize(kPhotographSize, dpi));
  m_grownFor = dpi;
}

}  // namespace fp

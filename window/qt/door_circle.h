#pragma once

#include <QWidget>

#include <cstdint>

namespace fp {

// The coloured circle of a door (shDoorN): a circle touching all four sides, a 1-pixel black
// outline, the corners left unpainted so that the photograph shows through.
class DoorCircle : public QWidget {
 public:
  explicit DoorCircle(QWidget* parent);

  // Colour in blue-green-red order, as the core gives it.
  void setFillColour(std::uint32_t bgr);
  std::uint32_t fillColour() const { return m_fillColour; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::uint32_t m_fillColour;
};

}  // namespace fp

#pragma once

// What the calendar's client area shows, as data: the elements in the order they are drawn, each
// with its place and state, and which element a point lies on. Both windows paint this list in
// one routine and ask it where a press landed; neither keeps stacking or geometry of its own.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "door_rules.h"
#include "window_layout.h"

namespace fp {

// The state of the client area's controls that the calendar's routines change.
struct SurfaceState {
  struct Label {
    bool enabled = true;
    bool visible = true;
    bool showsHint = true;
    std::string hint;
  };
  PerDoor<std::uint32_t> circleColours = PerDoor<std::uint32_t>::filledWith(kYellow);
  PerDoor<Label> labels;
  bool backgroundVisible = true;
  bool verseVisible = false;
  std::vector<std::string> verseLines;
  bool pictureVisible = false;
  Size pictureSize;  // the own size of the picture the panel shows; empty for none
  // The frame around what has the keyboard focus, once the keyboard has been used.
  std::optional<Rect> focusMark;
};

// FocusMark is drawn over everything and takes no input.
enum class ElementKind { Background, Circle, PicturePanel, Label, VersePanel, FocusMark };

struct SceneElement {
  ElementKind kind = ElementKind::Background;
  Rect bounds;               // client coordinates; the element is drawn clipped to them
  int door = 0;              // circles and labels
  std::uint32_t colour = 0;  // a circle's fill
  bool enabled = true;       // a label's look: a disabled one shows its number greyed
  // The photograph and the picture panel: where the whole picture is drawn, at the size
  // drawnPictureSize() gives for the layout's resolution; it is cut at `bounds`.
  Rect picture;
  int band = 0;  // the focus mark: how wide each of its two frames is
};

// The focus mark is a dark frame with a light one inside it, each `band` pixels wide: one of the
// two stands out on the photograph, on a circle of any colour and on the blue panel.
inline constexpr std::uint32_t kFocusMarkDark = 0x000000;
inline constexpr std::uint32_t kFocusMarkLight = 0xFFFFFF;

// Two pixels at 120 dpi and below, more as the layout grows.
int focusMarkBand(int dpi);

// The mark's two frames, each as four strips (top, bottom, left, right) that both windows fill:
// the dark one along the mark's bounds, the light one inside it.
struct FocusMarkStrips {
  std::array<Rect, 4> dark;
  std::array<Rect, 4> light;
};
FocusMarkStrips focusMarkStrips(const SceneElement& mark);

// The visible elements in drawing order, lowest first: the photograph, the 24 circles, the picture
// panel, the labels in their creation order (2, 1, 3, ..., 24), the verse panel, and the focus
// mark on top.
std::vector<SceneElement> buildScene(const WindowLayout& layout, const SurfaceState& state);

// The designed creation order of the labels: a later one lies above an earlier one.
inline constexpr std::array<int, kDoorCount> kLabelCreationOrder{
    2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

// Where the focus mark goes around a door's number or inside a panel.
Rect focusMarkAround(Rect element, ElementKind kind);

// Where a picture drawn at `size` lands in `frame`: centred.
Point pictureOriginIn(Rect frame, Size size);

// The topmost visible element under `point` that takes input (the focus mark takes none), or
// nothing over the window's plain background.
std::optional<SceneElement> elementAt(const std::vector<SceneElement>& scene, Point point);

bool contains(Rect rect, Point point);
bool intersects(Rect first, Rect second);
// Whether `inner` lies wholly inside `outer`.
bool covers(Rect outer, Rect inner);

}  // namespace fp

/*
 * Turns a window layout and the surface's state into one flat list of elements, and answers
 * geometric questions about such a list. buildScene() fixes the stacking purely by the order in
 * which it appends, and elementAt() walks the list backwards, so what is drawn on top is also what
 * a press hits. Nothing is kept between calls: a scene is a snapshot, and must be built again once
 * the layout or the state changes.
 */
#include "surface_scene.h"

#include <algorithm>

namespace fp {

namespace {

SceneElement element(ElementKind kind, Rect bounds, int door = 0) {
  SceneElement made;
  made.kind = kind;
  made.bounds = bounds;
  made.door = door;
  return made;
}

// The four strips of a frame `width` pixels wide inside `outer`.
std::array<Rect, 4> frameStrips(Rect outer, int width) {
  // Capping at half the frame keeps opposite strips from overlapping: 2 pixels asked of a frame 3
  // high give strips 1 high, with 1 row left between them for the sides.
  const int across = std::min(width, outer.height / 2);
  const int down = std::min(width, outer.width / 2);
  const int between = outer.height - 2 * across;
  return {{{outer.left, outer.top, outer.width, across},
           {outer.left, outer.top + outer.height - across, outer.width, across},
           {outer.left, outer.top + across, down, between},
           {outer.left + outer.width - down, outer.top + across, down, between}}};
}

}  // namespace

std::vector<SceneElement> buildScene(const WindowLayout& layout, const SurfaceState& state) {
  std::vector<SceneElement> scene;
  // The most a scene can hold: 24 circles, 24 labels and four single elements, 52 in all.
  scene.reserve(2 * kDoorCount + 4);
  if (state.backgroundVisible) {
    SceneElement photograph = element(ElementKind::Background, layout.background);
    // Below the designed resolution the bounds shrink while the photograph keeps its own size, so
    // it is cut at them.
    const Size drawn = drawnPictureSize(kPhotographSize, layout.dpi);
    photograph.picture = {layout.background.left, layout.background.top, drawn.width, drawn.height};
    scene.push_back(photograph);
  }
  for (int door = 1; door <= kDoorCount; ++door) {
    SceneElement circle = element(ElementKind::Circle, layout.circles[door], door);
    circle.colour = state.circleColours[door];
    scene.push_back(circle);
  }
  if (state.pictureVisible) {
    SceneElement panel = element(ElementKind::PicturePanel, layout.picturePanel);
    const Size drawn = drawnPictureSize(state.pictureSize, layout.dpi);
    const Point origin = pictureOriginIn(layout.picturePanel, drawn);
    panel.picture = {origin.x, origin.y, drawn.width, drawn.height};
    scene.push_back(panel);
  }
  for (int door : kLabelCreationOrder) {
    const SurfaceState::Label& label = state.labels[door];
    // A hidden label is left out, so a press there reaches what lies beneath; a disabled one stays
    // and still takes the hit.
    if (label.visible) {
      SceneElement shown = element(ElementKind::Label, layout.labels[door], door);
      shown.enabled = label.enabled;
      scene.push_back(shown);
    }
  }
  if (state.verseVisible) {
    scene.push_back(element(ElementKind::VersePanel, layout.versePanel));
  }
  if (state.focusMark) {
    SceneElement mark = element(ElementKind::FocusMark, *state.focusMark);
    mark.band = focusMarkBand(layout.dpi);
    scene.push_back(mark);
  }
  return scene;
}

Rect focusMarkAround(Rect element, ElementKind kind) {
  // Two pixels inside a label keep the mark off the neighbouring circles; four inside a panel keep
  // it clear of the verse panel's sunken edge.
  const int inset = kind == ElementKind::Label ? 2 : 4;
  return {element.left + inset, element.top + inset, element.width - 2 * inset,
          element.height - 2 * inset};
}

int focusMarkBand(int dpi) {
  constexpr int kDesignedBand = 2;
  // At 60 dpi scaling alone would give 1, so the floor holds it at 2; 180 dpi gives 3.
  return std::max(kDesignedBand, scaleLength(kDesignedBand, dpi));
}

FocusMarkStrips focusMarkStrips(const SceneElement& mark) {
  const int band = mark.band;
  // The light frame starts where the dark one ends; a mark too small for both gets an empty inner
  // size, not a negative one.
  const Rect inner{mark.bounds.left + band, mark.bounds.top + band,
                   std::max(0, mark.bounds.width - 2 * band),
                   std::max(0, mark.bounds.height - 2 * band)};
  return {frameStrips(mark.bounds, band), frameStrips(inner, band)};
}

Point pictureOriginIn(Rect frame, Size size) {
  // A picture larger than the frame gets an origin outside it and overhangs both sides.
  return {frame.left + (frame.width - size.width) / 2,
          frame.top + (frame.height - size.height) / 2};
}

bool contains(Rect rect, Point point) {
  // The right and bottom edges are excluded, so of two adjoining rectangles only one contains a
  // point on their border.
  return point.x >= rect.left && point.x < rect.left + rect.width && point.y >= rect.top &&
         point.y < rect.top + rect.height;
}

bool intersects(Rect first, Rect second) {
  return first.left < second.left + second.width && second.left < first.left + first.width &&
         first.top < second.top + second.height && second.top < first.top + first.height;
}

bool covers(Rect outer, Rect inner) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

std::optional<SceneElement> elementAt(const std::vector<SceneElement>& scene, Point point) {
  for (auto element = scene.rbegin(); element != scene.rend(); ++element) {
    if (element->kind != ElementKind::FocusMark && contains(element->bounds, point)) {
      return *element;
    }
  }
  return std::nullopt;
}

}  // namespace fp

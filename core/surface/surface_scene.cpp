#include "surface_scene.h"

namespace fp {

namespace {

SceneElement element(ElementKind kind, Rect bounds, int door = 0) {
  SceneElement made;
  made.kind = kind;
  made.bounds = bounds;
  made.door = door;
  return made;
}

}  // namespace

std::vector<SceneElement> buildScene(const WindowLayout& layout, const SurfaceState& state) {
  std::vector<SceneElement> scene;
  scene.reserve(2 * kDoorCount + 4);
  if (state.backgroundVisible) {
    SceneElement photograph = element(ElementKind::Background, layout.background);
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
    scene.push_back(element(ElementKind::FocusMark, *state.focusMark));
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

Point pictureOriginIn(Rect frame, Size size) {
  return {frame.left + (frame.width - size.width) / 2,
          frame.top + (frame.height - size.height) / 2};
}

bool contains(Rect rect, Point point) {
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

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
  scene.reserve(2 * kDoorCount + 3);
  if (state.backgroundVisible) {
    scene.push_back(element(ElementKind::Background, layout.background));
  }
  for (int door = 1; door <= kDoorCount; ++door) {
    SceneElement circle =
        element(ElementKind::Circle, layout.circles[static_cast<std::size_t>(door - 1)], door);
    circle.colour = state.circleColours[static_cast<std::size_t>(door)];
    scene.push_back(circle);
  }
  if (state.pictureVisible) {
    SceneElement panel = element(ElementKind::PicturePanel, layout.picturePanel);
    panel.pictureOrigin = pictureOriginIn(layout.picturePanel, state.pictureSize);
    scene.push_back(panel);
  }
  for (int door : kLabelCreationOrder) {
    const SurfaceState::Label& label = state.labels[static_cast<std::size_t>(door)];
    if (label.visible) {
      SceneElement shown =
          element(ElementKind::Label, layout.labels[static_cast<std::size_t>(door - 1)], door);
      shown.enabled = label.enabled;
      scene.push_back(shown);
    }
  }
  if (state.verseVisible) {
    scene.push_back(element(ElementKind::VersePanel, layout.versePanel));
  }
  return scene;
}

Point pictureOriginIn(Rect frame, Size size) {
  return {frame.left + (frame.width - size.width) / 2,
          frame.top + (frame.height - size.height) / 2};
}

bool contains(Rect rect, Point point) {
  return point.x >= rect.left && point.x < rect.left + rect.width && point.y >= rect.top &&
         point.y < rect.top + rect.height;
}

std::optional<SceneElement> elementAt(const std::vector<SceneElement>& scene, Point point) {
  for (auto element = scene.rbegin(); element != scene.rend(); ++element) {
    if (contains(element->bounds, point)) {
      return *element;
    }
  }
  return std::nullopt;
}

}  // namespace fp

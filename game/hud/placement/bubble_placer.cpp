#include "game/hud/placement/bubble_placer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/scene/node3d.h"
#include "engine/scene/sprite3d.h"
#include "game/hud/placement/layout_hash.h"
#include "game/hud/placement/layout_rects.h"

namespace yt::game {

namespace {

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Where the actor's head lies in window coordinates, projected from the average of its head
// points; a head behind the camera lies at `behind_left` or `behind_right` on the window's
// middle height, by the side it is on. None without head points.
std::optional<glm::vec2> head_direction(const ActorProjection& projection, const std::string& actor, glm::vec2 window,
                                        float behind_left, float behind_right) {
  const std::vector<glm::vec3> points = projection.speech_points(actor);
  if (points.empty() || !projection.ready()) return std::nullopt;
  glm::vec3 average(0.0f);
  for (const glm::vec3& p : points) average += p;
  average /= static_cast<float>(points.size());
  const ProjectionView& view = projection.view();
  if (!is_behind(view, average)) return project_to_window(view, average);
  const bool left = glm::dot(average - view.eye, view.right) < 0.0f;
  return glm::vec2(left ? behind_left : behind_right, window.y * 0.5f);
}

}  // namespace

std::string speaker_actor_id(const std::string& speaker) { return speaker.substr(0, speaker.find("（")); }

Rect2 bubble_safe_area(glm::vec2 window, const std::optional<Rect2>& overlay_safe, bool document_open,
                       float document_bottom) {
  Rect2 safe(16.0f, 16.0f, window.x - 32.0f, window.y - 66.0f);
  if (overlay_safe) safe = overlay_safe->grow_sides(-16.0f, -16.0f, -16.0f, -16.0f - 112.0f);
  if (document_open) {
    const float top = document_bottom + 12.0f;
    const float bottom = window.y - 50.0f;
    safe = Rect2(safe.left(), top, safe.size.x, bottom - top);
  }
  safe.size = glm::max(safe.size, glm::vec2(0.0f));
  return safe;
}

glm::vec2 beside_document(const Rect2& document, glm::vec2 extent, const Rect2& area, float bottom_limit,
                          float toward_x, const std::vector<Rect2>& controls) {
  const float lowest = std::max(area.top(), std::min(area.bottom(), bottom_limit) - extent.y);
  const float y = std::clamp(document.bottom() - extent.y, area.top(), lowest);
  const glm::vec2 right(document.right() + 16.0f, y);
  const glm::vec2 left(document.left() - 16.0f - extent.x, y);
  auto free = [&](glm::vec2 at) {
    const Rect2 r(at, extent);
    if (r.left() < area.left() || r.right() > area.right()) return false;
    for (const Rect2& c : controls)
      if (r.intersects(c)) return false;
    return true;
  };
  const bool right_first = toward_x >= document.center().x;
  for (const glm::vec2& at : right_first ? std::array{right, left} : std::array{left, right})
    if (free(at)) return at;
  const float x = std::clamp(area.center().x - extent.x * 0.5f, area.left(), std::max(area.left(), area.right() - extent.x));
  return {x, lowest};
}

float bubble_width(float m, float maximum, int text_size) {
  // Lines of `text_size` pixels: a square-ish block of m·size square pixels, twice as wide as tall.
  const float width = std::min(m + 36.0f, std::sqrt(2.0f * static_cast<float>(text_size) * std::max(0.0f, m)) + 36.0f);
  return std::clamp(width, std::min(kMinimumBubbleWidth, maximum), maximum);
}

float bubble_maximum_width(float safe_width, int text_size) {
  return std::min(224.0f * static_cast<float>(text_size) / 24.0f, 0.36f * safe_width);
}

float bubble_height(const TextMeasure& measure, const std::string& text, float width, int font_size) {
  return std::ceil(measure.wrapped_height(text, width - 36.0f, font_size) + 24.0f);
}

float bubble_opacity(const BubbleOpacityState& s) {
  float a;
  if (s.paused || s.menu_open || s.black_ending || s.transition_image)
    a = 0.0f;
  else if (s.memory_entry)
    a = s.memory_caption_visible ? s.memory_caption_opacity : 0.0f;
  else
    a = 1.0f - s.curtain_opacity;
  if (!s.document_open && !s.fit) a = 0.0f;  // no free place: not drawn over a body or a control
  return std::clamp(a, 0.0f, 1.0f);
}

void BubblePlacer::remember_text(const TextMeasure& measure, const std::string& text, int text_size) {
  if (text == measured_text_ && measure.source() == measured_by_ && text_size == measured_size_) return;
  measured_text_ = text;
  measured_by_ = measure.source();
  measured_size_ = text_size;
  measured_heights_.clear();
  measured_line_width_.reset();
}

float BubblePlacer::measured_height(const TextMeasure& measure, const std::string& text, float width, int text_size) {
  remember_text(measure, text, text_size);
  auto it = measured_heights_.find(width);
  if (it == measured_heights_.end())
    it = measured_heights_.emplace(width, bubble_height(measure, text, width, text_size)).first;
  return it->second;
}

std::uint64_t BubblePlacer::layout_key(const BubbleFrame& f, const Rect2& face, float minimum_width) const {
  LayoutHash h;
  const ProjectionView& view = projection_.view();
  const ProjectionInputs& in = projection_.inputs();
  if (in.camera) h.add(in.camera->global_transform()).add(in.camera->fov_degrees);
  for (const Plane& p : view.planes) h.add(p.normal.x).add(p.normal.y).add(p.normal.z).add(p.d);
  h.add(face).add(in.display).add(in.view_size).add_pointer(in.world.room).add(f.window);
  h.add(std::string_view(f.text)).add(std::string_view(f.speaker));
  h.add_flag(f.continue_visible).add_flag(f.document_open).add(f.document_rect).add(f.continue_rect);
  h.add(minimum_width).add(f.text_size);
  for (const ScreenControl& c : f.controls) h.add(std::string_view(c.id)).add(c.rect);
  if (f.overlay_safe) h.add(*f.overlay_safe);
  if (const auto* actors = in.world.actors) {
    for (const auto& [id, actor] : *actors) {
      if (!actor) continue;
      h.add(std::string_view(id));
      actor->visit([&](Node& n) {
        auto* image = dynamic_cast<const Sprite3D*>(&n);
        if (!image) return;
        h.add(image->global_transform()).add(image->shown_rect()).add_flag(image->look.flip_h);
        h.add(std::string_view(image_lookup_path(*image))).add_flag(image->is_visible_in_tree());
      });
    }
  }
  if (const auto* props = in.world.props) {
    for (const auto& [id, prop] : *props) {
      if (!prop) continue;
      h.add(std::string_view(id)).add(prop->global_transform()).add_flag(prop->is_visible_in_tree());
      h.add_flag(prop->meta("papers_spread").as_bool());
      if (id == "cards")
        if (auto* lid = dynamic_cast<const Node3D*>(prop->find_child("LidPivot"))) h.add(lid->transform());
    }
  }
  return h.value();
}

std::vector<Rect2> BubblePlacer::obstacles(const BubbleFrame& f, BubblePlacement& out) {
  std::vector<Rect2> list;
  for (const auto& [id, r] : projection_.interactive_rects()) {
    list.push_back(r);
    out.interactive_protection[id] = r;
  }
  for (const ScreenControl& c : f.controls) {
    const Rect2 r = c.rect.grow(kControlMargin);
    list.push_back(r);
    out.interactive_protection["ui_" + c.id] = r;
  }
  if (const auto* actors = projection_.world().actors) {
    for (const auto& [id, node] : *actors) {
      const std::vector<Rect2>& rects = projection_.actor_rects(id);
      out.actor_protection[id] = rects;
      for (const Rect2& r : body_obstacles(rects, kBodyMargin)) list.push_back(r);
    }
  }
  return list;
}

std::vector<Rect2> BubblePlacer::kept_clear_at_edge(const BubbleFrame& f, bool props) {
  std::vector<Rect2> list;
  for (const ScreenControl& c : f.controls) list.push_back(c.rect.grow(kControlMargin));
  if (const auto* actors = projection_.world().actors)
    for (const auto& [id, node] : *actors)
      if (const Rect2 head = projection_.speech_rect(id); head.has_area()) list.push_back(head.grow(kBodyMargin));
  if (props)
    for (const auto& [id, r] : projection_.interactive_rects()) list.push_back(r);
  return list;
}

BubblePlacement BubblePlacer::place_at_edge(const BubbleFrame& f, const TextMeasure& measure, BubblePlacement out,
                                            const Rect2& safe, float width, float maximum, const std::string& actor,
                                            const Rect2& face, std::uint64_t key) {
  if (edge_layout_ && edge_layout_->first == key) {
    BubblePlacement kept = edge_layout_->second;
    kept.searched = false;
    return kept;
  }
  const glm::vec2 window = f.window;
  const glm::vec2 centre = window * 0.5f;
  // Which way the friend is: the face in view, else the head projected, else (behind the
  // camera) the side it lies on; with no figure at all, above.
  glm::vec2 toward(centre.x, -1.0f);
  if (face.has_area()) {
    toward = face.center();
  } else if (const auto head = head_direction(projection_, actor, window, -window.x, 2.0f * window.x)) {
    toward = *head;
  }
  const glm::vec2 lean = (toward - centre) / glm::max(centre, glm::vec2(1.0f));
  const WindowEdge side = std::fabs(lean.x) >= std::fabs(lean.y) ? (lean.x < 0.0f ? WindowEdge::left : WindowEdge::right)
                                                                  : (lean.y < 0.0f ? WindowEdge::top : WindowEdge::bottom);
  glm::vec2 focus = glm::clamp(toward, safe.position, safe.end());
  if (side == WindowEdge::left) focus.x = safe.left();
  if (side == WindowEdge::right) focus.x = safe.right();
  if (side == WindowEdge::top) focus.y = safe.top();
  if (side == WindowEdge::bottom) focus.y = safe.bottom();

  out.searched = true;
  out.at_edge = true;
  out.name = actor;
  out.edge = side;
  out.anchor_policy = "offscreen-edge";
  out.anchor_target = focus;
  const float name_height = std::ceil(measure.wrapped_height(actor, 1.0e4f, f.text_size));
  const float name_width = measure.line_width(actor, f.text_size) + 36.0f;
  BubbleSearchInput in;
  in.kind = BubbleSpeakerKind::edge;
  in.window = window;
  in.safe = safe;
  in.obstacles = obstacles(f, out);
  in.focus = focus;
  in.edge = side;
  in.preferred_width = std::max(width, std::min(name_width, maximum));
  in.maximum_width = maximum;
  in.height_for = [&](float w) { return measured_height(measure, f.text, w, f.text_size) + name_height; };
  BubbleSearchResult found = search_bubble(in);
  // A friend beside the window's edge, just in view or just out of it, or a large prop near
  // the edge often stands between the free places and the edge. The line is never hidden for
  // that: first its tail may cross a body on its way out, then the balloon may lie over a
  // body too, then over a prop; never over a face or a control.
  for (const bool props : {true, false}) {
    if (found.fit) break;
    in.tail_obstacles = kept_clear_at_edge(f, props);
    found = search_bubble(in);
    if (found.fit) break;
    in.obstacles = *in.tail_obstacles;
    found = search_bubble(in);
  }
  out.candidates = found.candidates;
  out.shown = true;
  out.fit = found.fit;  // without a place it stays transparent rather than cover anything
  out.tail = found.fit;
  if (found.fit) {
    out.rect = found.rect;
    out.target = found.tip;
  } else {
    const glm::vec2 extent(std::max(width, std::min(name_width, maximum)), in.height_for(width));
    out.rect = Rect2(glm::vec2(safe.center().x - extent.x * 0.5f, safe.top()), extent);
    out.target = focus;
    out.anchor_policy = "offscreen-edge-no-room";
  }
  edge_layout_ = std::make_pair(key, out);
  return out;
}

BubblePlacement BubblePlacer::place(const BubbleFrame& f, const TextMeasure& measure) {
  BubblePlacement out;
  const glm::vec2 window = f.window;
  const float document_bottom = f.document_rect.bottom();
  Rect2 safe = bubble_safe_area(window, f.overlay_safe, f.document_open, document_bottom);

  // Size for the text.
  const float maximum = bubble_maximum_width(safe.size.x, f.text_size);
  remember_text(measure, f.text, f.text_size);
  if (!measured_line_width_) measured_line_width_ = measure.line_width(f.text, f.text_size);
  const float width = bubble_width(*measured_line_width_, maximum, f.text_size);
  const float height = measured_height(measure, f.text, width, f.text_size);
  const float minimum_width = std::min(kMinimumBubbleWidth, maximum);

  // Below an open document, the panel's bottom comes up when the bubble does not fit.
  if (f.document_open && height > safe.size.y && window.y > 0.0f) {
    const float anchor = (window.y - 62.0f - height) / window.y;
    if (anchor < f.document_bottom_anchor) {
      out.document_bottom_anchor = anchor;
      safe = bubble_safe_area(window, f.overlay_safe, true, anchor * window.y + f.document_bottom_offset);
    }
  }
  // The bubble grows to its content's minimum width. Its height is the text wrapped at the
  // width chosen here: the wrapped label's own minimum height follows the width it had on the
  // last frame (a narrow earlier bubble, or none yet) and would stretch this one.
  const glm::vec2 extent(std::max(width, f.bubble_minimum.x), height);

  // Who speaks.
  const std::string actor = speaker_actor_id(f.speaker);
  const bool narration = f.speaker == "演出";
  const bool upper = actor == kPlayerName || contains(f.speaker, "画外");
  const bool follows = !upper && !narration && !f.document_open;
  out.narration = narration;

  const std::vector<Rect2>& body = projection_.actor_rects(actor);
  const Rect2 visible_body = union_with_area(body);
  const Rect2 head = projection_.speech_rect(actor);
  const Rect2 face = visible_body.has_area() && head.has_area() ? head.intersection(visible_body) : Rect2();
  const Rect2 screen({0.0f, 0.0f}, window);
  const bool on_screen = !body.empty() && face.size.x >= 12.0f && face.size.y >= 12.0f &&
                         screen.has_point(face.center()) && !contains(f.speaker, "画外");

  if (follows && !on_screen) {
    out.speaker_placement = "offscreen";
    layout_key_.reset();  // the place beside the friend is searched again on turning back
    return place_at_edge(f, measure, out, safe, width, maximum, actor, Rect2(), layout_key(f, face, minimum_width));
  }

  // Where it goes unless the search finds better.
  glm::vec2 target(window.x * 0.5f, window.y - 42.0f);
  glm::vec2 position(window.x * 0.5f - extent.x * 0.5f, safe.bottom() - extent.y);
  if (upper && !f.document_open) {
    target = {window.x * 0.5f, safe.top()};
    position.y = safe.top();
  }
  if (!on_screen && !upper && !narration) {
    if (const auto head = head_direction(projection_, actor, window, 12.0f, window.x - 12.0f))
      target = glm::clamp(*head, glm::vec2(12.0f), glm::max(glm::vec2(12.0f), window - glm::vec2(12.0f)));
  }

  out.speaker_placement = narration ? "narration"
                          : actor == kPlayerName ? "player"
                          : f.document_open      ? "document"
                          : on_screen            ? "actor"
                                                 : "offscreen";
  out.anchor_target = on_screen ? face.center() : target;
  out.anchor_policy = narration                    ? "narration"
                      : actor == kPlayerName       ? "self-upper-no-tail"
                      : contains(f.speaker, "画外") ? "offscreen-upper-no-tail"
                      : on_screen                  ? "actor-nearby"
                                                   : "offscreen-dialogue";

  const std::uint64_t key = layout_key(f, face, minimum_width);
  glm::vec2 chosen_extent = extent;
  bool fit = true;
  if (layout_key_ && *layout_key_ == key) {
    position = layout_.position;
    chosen_extent = layout_.extent;
    target = layout_.target;
    fit = layout_.fit;
  } else if (!f.document_open) {
    out.searched = true;
    BubbleSearchInput in;
    in.kind = on_screen ? BubbleSpeakerKind::on_screen : upper ? BubbleSpeakerKind::upper_voice : BubbleSpeakerKind::narration;
    in.window = window;
    in.safe = safe;
    in.obstacles = obstacles(f, out);
    in.face = face;
    in.speaker_body = body;
    in.focus = on_screen ? face.center() : upper ? glm::vec2(window.x * 0.5f, safe.top()) : glm::vec2(window.x * 0.5f, safe.bottom());
    in.preferred_width = width;
    in.maximum_width = maximum;
    in.height_for = [&](float w) { return measured_height(measure, f.text, w, f.text_size); };
    const BubbleSearchResult found = search_bubble(in);
    out.candidates = found.candidates;
    fit = found.fit;
    if (found.fit) {
      position = found.rect.position;
      chosen_extent = found.rect.size;
      if (on_screen) target = found.tip;
    }
  }
  // No room beside the friend: the line goes to the window's edge rather than unseen.
  if (follows && !fit) {
    layout_key_ = key;
    layout_ = {position, chosen_extent, target, fit, true};
    return place_at_edge(f, measure, out, safe, width, maximum, actor, face, key);
  }

  // Inside the safe area, top-left first.
  position = glm::max(glm::min(position, safe.end() - chosen_extent), safe.position);
  // Under a panel that is already as short as it can be, there may be no room left: the
  // line is not cut off at the window's edge but put beside the panel.
  if (f.document_open && !out.document_bottom_anchor && chosen_extent.y > safe.size.y) {
    const Rect2 area = (f.overlay_safe ? *f.overlay_safe : Rect2({0.0f, 0.0f}, window)).grow(-16.0f);
    std::vector<Rect2> controls;
    for (const ScreenControl& c : f.controls) controls.push_back(c.rect.grow(kControlMargin));
    position = beside_document(f.document_rect, chosen_extent, area, window.y - 50.0f,
                               on_screen ? face.center().x : target.x, controls);
  }
  layout_key_ = key;
  layout_ = {position, chosen_extent, target, fit, true};

  out.rect = Rect2(position, chosen_extent);
  out.target = target;
  out.fit = fit;
  out.tail = !upper && !narration && !contains(f.speaker, "心声") && !f.document_open;
  return out;
}

}  // namespace yt::game

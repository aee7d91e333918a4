#pragma once
// GPU textures made from images, and a cache that loads each resource path once.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/resources.h"
#include "engine/render/gl_handles.h"
#include "engine/render/image.h"

namespace yt {

enum class TextureFilter { nearest, linear };

class Texture2D {
 public:
  // Uploads RGBA pixels; needs a current GL context.
  Texture2D(const Image& image, TextureFilter filter, bool repeat = false);

  GLuint id() const { return texture_.id(); }
  // A hash of the pixels it was made from: a texture freed and another made under the same GL
  // name are told apart by it (see canvas_signature.h).
  std::uint64_t content() const { return content_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The resource path it was loaded from ("" for textures made in code).
  const std::string& path() const { return path_; }
  void set_path(std::string path) { path_ = std::move(path); }
  bool is_placeholder() const { return placeholder_; }
  void mark_placeholder() { placeholder_ = true; }
  void set_filter(TextureFilter filter);

 private:
  gl::Texture texture_;
  std::uint64_t content_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::string path_;
  bool placeholder_ = false;
};

// Loads textures by resource path once. A missing or broken image is logged once and gives
// the magenta placeholder, so a bad asset shows on screen instead of stopping the game.
class TextureCache {
 public:
  explicit TextureCache(const ResourceRoots& roots = ResourceRoots::standard()) : roots_(&roots) {}
  std::shared_ptr<Texture2D> get(const std::string& path, TextureFilter filter = TextureFilter::linear);
  // The decoded image behind a path (kept for alpha queries); null when it could not load.
  const Image* image(const std::string& path);
  void clear() { textures_.clear(); images_.clear(); }

 private:
  const ResourceRoots* roots_;
  std::unordered_map<std::string, std::shared_ptr<Texture2D>> textures_;
  std::unordered_map<std::string, std::shared_ptr<Image>> images_;
};

}  // namespace yt

/*
 * Turns decoded images into GL textures and keeps both by resource path. TextureCache::get takes
 * the pixels from image(), builds a Texture2D from them or from the placeholder, and stores it, so
 * later calls for that path return the same shared object. The Texture2D constructor uploads the
 * pixels and ends in set_filter; both leave GL_TEXTURE_2D unbound.
 */
#include "engine/render/texture.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/frame_hash.h"

namespace yt {

namespace {

std::uint64_t image_content(const Image& image) {
  FrameHash h;
  h.add(image.width);
  h.add(image.height);
  const size_t n = image.rgba.size();
  size_t i = 0;
  // Whole 8-byte words go in first and the remainder byte by byte: 12 bytes add one word and four
  // single bytes. memcpy avoids an unaligned read.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, &image.rgba[i], 8);
    h.add(word);
  }
  for (; i < n; ++i) h.add(static_cast<std::uint64_t>(image.rgba[i]));
  return h.value();
}

}  // namespace

Texture2D::Texture2D(const Image& image, TextureFilter filter, bool repeat)
    : texture_(gl::make_texture()), content_(image_content(image)), width_(image.width), height_(image.height) {
  glBindTexture(GL_TEXTURE_2D, texture_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Only mip level 0 exists, and GL's default minifying filter expects mipmaps, so the texture is
  // incomplete until this sets a plain filter.
  set_filter(filter);
}

void Texture2D::set_filter(TextureFilter filter) {
  const GLint f = filter == TextureFilter::nearest ? GL_NEAREST : GL_LINEAR;
  glBindTexture(GL_TEXTURE_2D, texture_.id());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glBindTexture(GL_TEXTURE_2D, 0);
}

const Image* TextureCache::image(const std::string& path) {
  auto it = images_.find(path);
  if (it != images_.end()) return it->second.get();
  std::shared_ptr<Image> img;
  std::string error;
  if (auto file = roots_->resolve(path, &error)) {
    auto loaded = std::make_shared<Image>();
    if (load_image(*file, loaded.get(), &error)) img = std::move(loaded);
  }
  if (!img) log::error("texture " + path + ": " + error);
  // A failed load is stored as null too, which keeps later calls from retrying and logging again.
  images_[path] = img;
  return img.get();
}

std::shared_ptr<Texture2D> TextureCache::get(const std::string& path, TextureFilter filter) {
  auto it = textures_.find(path);
  if (it != textures_.end()) {
    // The texture is shared, so the latest caller's filter applies to everyone holding it.
    if (it->second) it->second->set_filter(filter);
    return it->second;
  }
  const Image* img = image(path);
  std::shared_ptr<Texture2D> tex;
  if (img) {
    tex = std::make_shared<Texture2D>(*img, filter);
  } else {
    tex = std::make_shared<Texture2D>(placeholder_image(), TextureFilter::nearest);
    tex->mark_placeholder();
  }
  tex->set_path(path);
  textures_[path] = tex;
  return tex;
}

}  // namespace yt

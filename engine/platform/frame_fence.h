#pragma once
// FrameFence: keeps the loop at most one presented frame ahead of the GPU. A swap does not
// always wait for the picture it shows: an off-screen or virtual window returns at once, and a
// software rasteriser then queues frame after frame on its threads, keeping the binned work of
// every queued pass in memory until its threads catch up. Waiting, after each present, for the
// frame presented before it still lets one frame be built while the last one is drawn.
#include <epoxy/gl.h>

namespace yt {

class FrameFence {
 public:
  FrameFence() = default;
  ~FrameFence() { release(); }
  FrameFence(const FrameFence&) = delete;
  FrameFence& operator=(const FrameFence&) = delete;

  // Right after a frame was presented: waits (a second at most) until the GPU has finished the
  // frame presented before it, then marks the end of this one.
  void after_present();
  // Forgets the mark; needs the context that made it, so the window's owner calls it before
  // the context goes.
  void release();

 private:
  GLsync last_ = nullptr;
};

}  // namespace yt

/*
 * Keeps one GL fence at a time: each present waits for the previous one, deletes it and sets its
 * own.
 */
#include "engine/platform/frame_fence.h"

namespace yt {

namespace {
constexpr GLuint64 kLongestWaitNs = 1'000'000'000;
}

void FrameFence::after_present() {
  if (last_) {
    glClientWaitSync(last_, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNs);
    glDeleteSync(last_);
  }
  last_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void FrameFence::release() {
  if (last_) glDeleteSync(last_);
  last_ = nullptr;
}

}  // namespace yt

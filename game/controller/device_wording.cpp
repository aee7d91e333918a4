/*
 * Rewords on-screen hints so that they name gamepad buttons. A text is first compared as a whole
 * with a few fixed captions, and if none matches, known phrases inside it are replaced one after
 * another. The operation tips are a separate, ready-written table.
 */
#include "game/controller/device_wording.h"

#include "game/touch/mobile_controls.h"

namespace yt::game {

namespace {
void replace_all(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched
  // phrase cannot loop forever.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}
}  // namespace

std::string gamepad_wording(std::string text) {
  // Whole captions first: the touch overlay's bare close and continue captions, the hint line.
  static const std::vector<std::pair<std::string, std::string>> whole = {
      {MobileControls::kFooterHint, kGamepadControlsHint},
      {"放回", "放回  B"},
      {"继续", "继续  A"},
  };
  for (const auto& [from, to] : whole)
    if (text == from) return to;
  // Then the keys and taps inside a text, longest first.
  static const std::vector<std::pair<std::string, std::string>> parts = {
      {"对白结束后按空格确认", "对白结束后按 A 确认"},
      {"对白结束后点确认", "对白结束后按 A 确认"},
      {"空格确认查看", "按 A 确认查看"},
      {"点确认查看", "按 A 确认查看"},
      {"空格 / Esc", "A / B"},
      {"　空格", "　A"},
      {"  Esc", "  B"},
  };
  for (const auto& [from, to] : parts) replace_all(text, from, to);
  return text;
}

const std::vector<std::pair<std::string, std::string>>& gamepad_operation_tips() {
  static const std::vector<std::pair<std::string, std::string>> tips = {
      {"inspect", "十字键或左摇杆转头；LB / RB 选物品，按 A 确认。"},
      {"continue", "按 A 继续，接着听下去。"},
      {"read_phone", "十字键或 LB / RB 选一份截图，按 A 查看；按 B 放回。"},
      {"read_photo", "十字键选头像，按 A 辨认人物；按 B 放回。"},
      {"read_document", "十字键上下阅读；按 B 放回。"},
      {"return", "按 B 返回，回到书房。"},
      {"return_nested", "按 B 返回，回到练牌那天。"},
      {"respond", "按 A 回应，说出想法。"},
  };
  return tips;
}

}  // namespace yt::game

// The hints' words for a gamepad.
#include <gtest/gtest.h>

#include "game/controller/device_wording.h"
#include "game/touch/mobile_controls.h"

namespace yt::game {
namespace {

// Space, a click and a tap all end up as A, while Esc becomes B. The bare captions 放回 and 继续 gain
// a button, yet 继续观察 must come back unchanged, so matching 继续 as a prefix would fail here. Text
// that names no key, the empty string included, passes through as it is.
TEST(DeviceWording, KeysClicksAndTapsBecomeThePadsButtons) {
  const std::pair<std::string, std::string> cases[] = {
      {MobileControls::kFooterHint, kGamepadControlsHint},
      {"已选：旧照片　·　对白结束后按空格确认", "已选：旧照片　·　对白结束后按 A 确认"},
      {"已选：旧照片　·　对白结束后点确认", "已选：旧照片　·　对白结束后按 A 确认"},
      {"牌盒　·　空格确认查看", "牌盒　·　按 A 确认查看"},
      {"牌盒　·　点确认查看", "牌盒　·　按 A 确认查看"},
      {"继续  空格 / Esc", "继续  A / B"},
      {"继续　空格", "继续　A"},
      {"放回  Esc", "放回  B"},
      {"关闭  Esc", "关闭  B"},
      {"返回练牌回忆  Esc", "返回练牌回忆  B"},
      {"放回", "放回  B"},  // the touch overlay's bare captions
      {"继续", "继续  A"},
      {"继续观察", "继续观察"},  // names no key
      {"进度已自动保存", "进度已自动保存"},
      {"", ""},
  };
  for (const auto& [keyboard, pad] : cases) EXPECT_EQ(gamepad_wording(keyboard), pad) << keyboard;
}

TEST(DeviceWording, EveryPadTipNamesAButtonAndNoKey) {
  for (const auto& [key, tip] : gamepad_operation_tips()) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(tip.find("A") != std::string::npos || tip.find("B") != std::string::npos || tip.find("十字键") != std::string::npos);
    // The lone 点 is searched for as a substring, so a tip that uses this character inside some
    // other word fails as well.
    for (const char* keyboard : {"空格", "Esc", "点击", "右键", "点"}) EXPECT_EQ(tip.find(keyboard), std::string::npos) << keyboard;
  }
}

}  // namespace
}  // namespace yt::game

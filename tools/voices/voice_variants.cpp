#include "tools/voices/voice_variants.h"

namespace yt::voices {

// Each "formant" line is: number, frequency %, height %, width % (and an optional offset in
// Hz). Widths above 100 ring less at each pulse; "breath" mixes noise into formants 1 to 8.
const std::vector<VoiceVariant>& game_voice_variants() {
  static const std::vector<VoiceVariant> kVariants = {
      // 唐若衡 and his inner voice: low, dry, a little rough.
      {"yt_tang", R"(language variant
name yt_tang
gender male 70
pitch 75 109
flutter 5
roughness 4
consonants 80 100
formant 0  98 100 100
formant 1  97 100 130
formant 2  97  95 130
formant 3  97  95 130
formant 4  97  85 130
formant 5 105  80 130
formant 6  95  80 100
formant 7 100 100 100
formant 8 100 100 100
breath 0 3 5 5 5 4 3 2
)"},
      // 韩暮: the lowest and most measured.
      {"yt_hanmu", R"(language variant
name yt_hanmu
gender male
pitch 80 122
flutter 3
formant 0 100 100 100
formant 1  96  97 130
formant 2  96  97 130
formant 3  96 103 130
formant 4  95 103 130
formant 5  95 103 130
formant 6 100 100 100
formant 7 100 100 100
formant 8 100 100 100
consonants 100
stressAdd 10 10 0 0 0 0 -30 -30
breath 0 3 5 5 5 4 3 2
)"},
      // 韩屿: light and quick.
      {"yt_hanyu", R"(language variant
name yt_hanyu
gender male
pitch 88 115
flutter 3
formant 0 100  80 120
formant 1  90  85 150
formant 2 110  85 150
formant 3 105  90 150
formant 4 100  90 150
formant 5 100  90 150
formant 6 100  90 120
formant 7 100  90 120
formant 8 100  90 120
breath 0 3 5 5 5 4 3 2
)"},
      // 苏晴: warm and bright. Her two highest formants stand lower than the installed variant's:
      // at full height the voice rang hard between 4 and 6 kHz.
      {"yt_suqing", R"(language variant
name yt_suqing
gender female
pitch 142 220
roughness 3
formant 0 105  80 150
formant 1 110  80 160
formant 2 110  70 150
formant 3 110  70 150
formant 4 115  64 150
formant 5 115  64 150
formant 6 110  70 150
formant 7 110  70 150
formant 8 110  70 150
stressAdd 0 0 -10 -10 0 0 10 40
breath 0 4 6 6 6 6 5 4
consonants 125 125
)"},
      // 郑绮: crisp and quick; the high formants lowered as for 苏晴.
      {"yt_zhengqi", R"(language variant
name yt_zhengqi
gender female
pitch 142 200
flutter 3
formant 0 120  80 150
formant 1 115  80 160 -20
formant 2 130  75 150 -200
formant 3 123  75 150
formant 4 125  64 150
formant 5 125  64 150
formant 6 110  80 150
formant 7 110  75 150
formant 8 110  75 150
stressAdd -20 -20 -20 -20 0 0 20 120
stressAmp 18 16 20 20 20 20 20 20
breath 0 3 5 5 5 5 4 3
)"},
      // The shopkeeper, heard from the back of the shop.
      {"yt_shopkeeper", R"(language variant
name yt_shopkeeper
gender male
pitch 82 117
flutter 3
formant 0 100  90 120
formant 1 100  90 160
formant 2 100  70 160
formant 3 100  75 160
formant 4 100  80 160
formant 5 100  80 160
breath 0 3 5 5 5 4 3 2
)"},
      // Voices for speakers nobody cast.
      {"yt_extra_m1", R"(language variant
name yt_extra_m1
gender male
pitch 75 125
formant 0 100 125 100
formant 1 100  90 104
formant 2 100  70 117
formant 3 100  60 117
formant 4 100  60 117
formant 5  75  50 117
formant 6  90  50 100
formant 7 100  50 100
formant 8 100  50 100
voicing 155
breath 0 3 5 5 5 4 3 2
)"},
      {"yt_extra_f1", R"(language variant
name yt_extra_f1
gender female
pitch 160 228
roughness 0
formant 0 105  80 150
formant 1 110  80 160
formant 2 110  70 150
formant 3 110  70 150
formant 4 115  80 200
formant 5 115  80 100
formant 6 110  70 150
formant 7 110  70 100
formant 8 110  70 150
stressAdd 0 0 -10 -10 0 0 10 40
breath 0 4 6 6 6 6 0 10
voicing 75
consonants 150 150
breathw 150 150 200 200 400 400
)"},
      {"yt_extra_m2", R"(language variant
name yt_extra_m2
gender male
formant 0 100  85 130
formant 1  90  85 160  40
formant 2  80  85 160 310
formant 3 105  85 160
formant 4 105  85 160
formant 5 105  85 160
formant 6 105  85 150
formant 7 105  85 150
formant 8 105  85 150
intonation 2
breath 0 3 5 5 5 4 3 2
)"},
      {"yt_extra_f2", R"(language variant
name yt_extra_f2
gender female 70
pitch 140 200
flutter 8
roughness 4
formant 0 115  80 150
formant 1 120  80 180
formant 2 100  70 150 150
formant 3 115  70 150
formant 4 110  80 150
formant 5 110  90 150
formant 6 105  80 150
formant 7 110  70 150
formant 8 110  70 150
stressAdd -10 -10 -20 -20 0 0 40 60
breath 0 3 5 5 5 5 4 3
)"},
  };
  return kVariants;
}

std::string_view game_variant_definition(std::string_view voice) {
  const auto plus = voice.find('+');
  if (plus == std::string_view::npos) return {};
  const auto name = voice.substr(plus + 1);
  for (const auto& variant : game_voice_variants()) {
    if (variant.name == name) return variant.definition;
  }
  return {};
}

}  // namespace yt::voices

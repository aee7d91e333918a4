/*
 * Assembles the table of sound recipes: each entry pairs an id, file, bus, level and loop flag
 * with a function that renders the sound. Music entries hold a whole MusicStyle, while ambiences
 * and cues hold a render function with a fixed seed. Building the table renders nothing; the work
 * happens when a caller invokes an entry's render. The table is built on the first request and
 * shared from then on.
 */
#include "tools/sound/sound_catalog.h"

#include "tools/sound/ambience.h"
#include "tools/sound/cues.h"
#include "tools/sound/music.h"

namespace yt::sound {
namespace {

ReverbSettings hall(double room, double wet) {
  ReverbSettings reverb;
  reverb.room = room;
  reverb.wet = wet;
  return reverb;
}

// The study at night: felt piano and a soft pad in D, unhurried.
MusicStyle study_theme() {
  // Fields not set here keep the defaults of MusicStyle, among them four beats to the bar and a
  // major key. Sixteen bars of four beats at 64 bpm make a loop of 16 * 4 * 60 / 64 = 60 seconds.
  MusicStyle style;
  style.seed = 101;
  style.key_midi = 50;  // D
  style.progression = {0, 5, 3, 4, 0, 1, 3, 4, 5, 2, 3, 0, 3, 1, 4, 4};
  style.tempo_bpm = 64.0;
  style.lead = Timbre::piano;
  style.melody = Timbre::piano;
  style.arpeggio_density = 0.6;
  style.melody_chance = 0.55;
  style.pad_level = 0.22;
  style.lead_level = 0.55;
  style.reverb = hall(0.82, 0.3);
  return style;
}

// Memories before the late steps: a plucked string and a music box over a thin pad, in three,
// warmer and worn.
MusicStyle memory_theme() {
  // Also the starting point of memory_room, so a change to a field that memory_room does not
  // overwrite reaches the room loops too. Twelve bars of three beats at 76 bpm last about 28.4
  // seconds.
  MusicStyle style;
  style.seed = 202;
  style.key_midi = 53;  // F
  style.progression = {0, 5, 1, 4, 0, 2, 3, 4, 0, 5, 3, 4};
  style.beats_per_bar = 3;
  style.tempo_bpm = 76.0;
  style.lead = Timbre::plucked;
  style.melody = Timbre::tine;
  style.arpeggio_density = 0.8;
  style.melody_chance = 0.6;
  style.pad_level = 0.14;
  style.lead_level = 0.6;
  style.crackle = 0.03;
  style.reverb = hall(0.7, 0.26);
  return style;
}

// The late steps: few notes, low and far apart, in B minor.
MusicStyle late_theme() {
  MusicStyle style;
  style.seed = 303;
  style.key_midi = 47;  // B
  style.minor = true;
  style.progression = {0, 5, 3, 0, 5, 6, 3, 4, 0, 5, 3, 4};
  style.tempo_bpm = 54.0;
  style.lead = Timbre::piano;
  style.melody = Timbre::piano;
  // The low density and melody chance thin out the notes, while twelve bars of four beats at 54
  // bpm still last about 53 seconds.
  style.arpeggio_density = 0.22;
  style.melody_chance = 0.3;
  style.pad_level = 0.16;
  style.lead_level = 0.5;
  style.reverb = hall(0.9, 0.34);
  return style;
}

// A short loop of its own for each memory room, in the timbre of its years.
MusicStyle memory_room(std::uint64_t seed, int key, bool minor, int beats, double tempo, Timbre lead, Timbre melody,
                       std::vector<int> progression, double crackle) {
  // Takes the arpeggio density, melody chance, pad and lead levels and reverb from the memory
  // theme; the parameters replace the rest of what that theme sets.
  MusicStyle style = memory_theme();
  style.seed = seed;
  style.key_midi = key;
  style.minor = minor;
  style.beats_per_bar = beats;
  style.tempo_bpm = tempo;
  style.lead = lead;
  style.melody = melody;
  style.progression = std::move(progression);
  style.crackle = crackle;
  return style;
}

std::vector<SoundRecipe> build_catalog() {
  std::vector<SoundRecipe> c;
  // The id names both the entry and its file, so "real_warm" becomes music/real_warm.wav; renaming
  // an id moves the file as well. The style is captured by value because the recipe outlives this
  // call, and rendering leaves that copy unchanged.
  auto music = [&](std::string id, double gain, MusicStyle style, std::string bus = "Music") {
    c.push_back({id, "music/" + id + ".wav", std::move(bus), gain, true, [style] { return render_music(style); }});
  };
  // Takes a ready-made function instead of a style, so the seed is fixed inside the lambda that is
  // passed in.
  auto ambience = [&](std::string id, double gain, std::function<Stereo()> render, std::string bus = "Ambience") {
    c.push_back({id, "ambience/" + id + ".wav", std::move(bus), gain, true, std::move(render)});
  };
  // The render function and seed are captured by value, since these parameters are gone by the
  // time the recipe runs. Cues are the entries with the loop flag off.
  auto cue = [&](std::string id, double gain, Stereo (*render)(std::uint64_t), std::uint64_t seed) {
    c.push_back({id, "sfx/" + id + ".wav", "SFX", gain, false, [render, seed] { return render(seed); }});
  };

  // Without a last argument an entry goes to the bus named in its lambda, "Music" or "Ambience".
  // The room entries further down pass "AuditionOnly" instead, and dropping that argument would
  // put them on the game's buses.
  music("real_warm", -12.0, study_theme());
  music("memory_variant", -13.0, memory_theme());
  music("late_sparse", -12.0, late_theme());
  ambience("quiet_room", -10.0, [] { return night_room(11); });

  cue("card_shuffle", -9.0, card_shuffle, 21);
  cue("card_take", -10.0, card_take, 22);
  cue("card_flip", -9.0, card_flip, 23);
  cue("pen_write", -9.0, pen_write, 24);
  cue("folder_slide", -9.0, folder_slide, 25);
  cue("paper_turn", -9.0, paper_turn, 26);
  cue("keys_in_tray", -9.0, keys_in_tray, 27);
  cue("dishes_light", -10.0, dishes_light, 28);
  cue("doorbell", -7.0, doorbell, 29);
  cue("medication_reminder", -9.0, medication_reminder, 30);
  cue("phone_ringback", -10.0, phone_ringback, 31);
  cue("phone_unanswered_end", -10.0, phone_unanswered_end, 32);
  // Room sounds for staging that the game may add later.
  cue("footsteps", -10.0, footsteps, 33);
  cue("chair_move", -10.0, chair_move, 34);
  cue("cup_set_down", -10.0, cup_set_down, 35);
  cue("phone_vibration", -10.0, phone_vibration, 36);

  // One loop and one room per memory, to audition and to choose from; the game plays the
  // shared memory theme and the quiet room.
  music("memory_s01_island_cabin", -13.0,
        memory_room(401, 55, false, 4, 78.0, Timbre::plucked, Timbre::plucked, {0, 4, 5, 3, 0, 4, 3, 4}, 0.0),
        "AuditionOnly");
  music("memory_s02_old_living_room", -13.0,
        memory_room(402, 53, false, 3, 84.0, Timbre::tine, Timbre::tine, {0, 3, 4, 0, 5, 1, 4, 4}, 0.04), "AuditionOnly");
  music("memory_s03_watch_shop", -13.0,
        memory_room(403, 48, false, 3, 92.0, Timbre::tine, Timbre::tine, {0, 4, 0, 3, 1, 4, 0, 4}, 0.05), "AuditionOnly");
  music("memory_s04_old_room", -13.0,
        memory_room(404, 45, true, 4, 70.0, Timbre::electric_piano, Timbre::electric_piano, {0, 5, 2, 6, 0, 5, 3, 4}, 0.02),
        "AuditionOnly");
  // Both timbres are none here, while the pad level of 0.14 still comes from the memory theme.
  music("memory_s05_shore_hotel", -14.0,
        memory_room(405, 52, true, 4, 56.0, Timbre::none, Timbre::none, {0, 5, 3, 4, 0, 5, 6, 4}, 0.0), "AuditionOnly");
  music("memory_s06_old_flat", -13.0,
        memory_room(406, 51, false, 4, 66.0, Timbre::piano, Timbre::tine, {0, 3, 5, 4, 0, 1, 3, 4}, 0.02), "AuditionOnly");
  ambience("island_wind_and_sea", -12.0, [] { return island_wind_and_sea(12); }, "AuditionOnly");
  ambience("old_living_room", -10.0, [] { return old_living_room(13); }, "AuditionOnly");
  ambience("watch_shop", -11.0, [] { return watch_shop(14); }, "AuditionOnly");
  ambience("hotel_room", -11.0, [] { return hotel_room(15); }, "AuditionOnly");
  return c;
}

}  // namespace

const std::vector<SoundRecipe>& sound_catalog() {
  // A function-local static is initialised once, even when several threads arrive together, so the
  // returned reference stays valid until the program's static objects are destroyed.
  static const std::vector<SoundRecipe> kCatalog = build_catalog();
  return kCatalog;
}

}  // namespace yt::sound

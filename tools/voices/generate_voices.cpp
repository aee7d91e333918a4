/*
 * Runs the voice pipeline from JSON input to placed recordings and index files. Story lines and
 * guidance remarks become one list of work items, each with a voice setting and a cache key. Keys
 * the cache lacks are synthesised by worker jobs, which hand back their results only through the
 * cache. A second pass looks every item up there, places its recording under the output root and
 * collects what the JSON writers need. Stale recordings are removed after placing, and the cache
 * is pruned last.
 */
#include "tools/voices/generate_voices.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "tools/voices/espeak_session.h"
#include "tools/voices/stable_hash.h"
#include "tools/voices/synth_data.h"
#include "tools/voices/synth_workers.h"
#include "tools/voices/utterance_plan.h"
#include "tools/voices/voice_cache.h"
#include "tools/voices/voice_outputs.h"
#include "tools/voices/voice_render.h"

namespace yt::voices {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kVoiceFolder = "assets/voices";
constexpr const char* kGuidanceVoiceFolder = "assets/player_guidance_voice_v1";
constexpr const char* kFinalVoiceId = "story_steps_11_lines_6";
constexpr const char* kEndingTitle = "谁都没说实话";
// Utterances that the game plays by id rather than by speaker and text.
constexpr const char* kNamedIds[] = {"locked_appendix_medical_inner", "story_steps_0_lines_4_character_recitation",
                                     kFinalVoiceId};

void say(const std::string& line) { std::fprintf(stderr, "voices: %s\n", line.c_str()); }

// Missing is allowed (empty result); a file that is not JSON stops the run.
bool read_json(const fs::path& path, json* out, bool* present) {
  *out = json();
  *present = false;
  // An unset path counts as absent, just like a path where no file exists; both leave a null
  // document and still succeed.
  if (path.empty()) return true;
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  std::string text, error;
  if (!read_file(path, &text, &error)) {
    say("error: " + error);
    return false;
  }
  *out = json::parse(text, nullptr, false);
  // With exceptions turned off, parse reports bad input through a discarded value instead of
  // throwing.
  if (out->is_discarded()) {
    say("error: " + path.string() + ": not valid JSON");
    return false;
  }
  *present = true;
  return true;
}

// File names come from ids; anything outside a plain set of characters is named by its hash.
std::string file_stem_for(const std::string& id) {
  // The unsigned type matters: std::isalnum is undefined for negative values, which the bytes of
  // non-ASCII text can be when char is signed. An id such as "a/b" becomes "u_" plus its hash.
  for (unsigned char c : id) {
    if (!std::isalnum(c) && c != '_' && c != '-') return "u_" + hex16(stable_hash(id));
  }
  return id;
}

// Turns the guidance document into utterances, skipping malformed entries with a warning instead
// of failing the run. A null document, which read_json leaves for an absent file, gives no remarks
// and no warning.
std::vector<PlannedUtterance> plan_guidance_remarks(const json& guidance, const std::string& name,
                                                    std::vector<std::string>& warnings) {
  std::vector<PlannedUtterance> remarks;
  if (guidance.is_null()) return remarks;
  const json* lines = guidance.is_object() && guidance.contains("npc_lines") ? &guidance["npc_lines"] : nullptr;
  if (lines == nullptr || !lines->is_object()) {
    warnings.push_back(name + ": npc_lines: expected an object of actor name to remarks; no guidance voices");
    return remarks;
  }
  // Shared by all actors, so an id must be unique across the whole document. nlohmann::json keeps
  // object keys sorted, so the first use of an id is the first by actor name, not by place in the
  // file.
  std::set<std::string> seen;
  for (const auto& [actor, list] : lines->items()) {
    if (!list.is_array()) {
      warnings.push_back(name + ": npc_lines/" + actor + ": expected a list of remarks");
      continue;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& remark = list[i];
      // The order of the tests matters: value() throws on anything but an object, and the const
      // operator[] needs the key to exist, which the string tests have established by then.
      const bool ok = remark.is_object() && remark.value("id", json()).is_string() &&
                      remark.value("text", json()).is_string() && !remark["id"].get<std::string>().empty();
      if (!ok) {
        warnings.push_back(name + ": npc_lines/" + actor + "/" + std::to_string(i) +
                           ": expected {\"id\", \"text\"} as texts; skipped");
        continue;
      }
      const auto id = remark["id"].get<std::string>();
      if (!seen.insert(id).second) {
        warnings.push_back(name + ": npc_lines/" + actor + "/" + std::to_string(i) + ": remark id \"" + id +
                           "\" used twice; the first one is voiced");
        continue;
      }
      remarks.push_back(make_utterance(id, actor, remark["text"].get<std::string>()));
    }
  }
  return remarks;
}

// Puts the cached recording at `target`: a hard link when the file system allows, else a copy.
bool place_recording(const fs::path& cached, const fs::path& target, std::string* error) {
  std::error_code ec;
  // A hard link from an earlier run is the same file as the cached one and needs no work. A plain
  // copy is not equivalent and is made again.
  if (fs::exists(target, ec) && fs::equivalent(cached, target, ec)) return true;
  fs::create_directories(target.parent_path(), ec);
  // A hard link cannot be created over an existing name. Removing the old name also keeps the copy
  // below from writing through an old link into another cache entry.
  fs::remove(target, ec);
  fs::create_hard_link(cached, target, ec);
  if (!ec) return true;
  fs::copy_file(cached, target, fs::copy_options::overwrite_existing, ec);
  if (ec && error) *error = target.string() + ": " + ec.message();
  return !ec;
}

// Writes only when the bytes differ, so readers see stable modification times.
bool write_if_changed(const fs::path& path, const std::string& contents) {
  std::string existing;
  if (read_file(path, &existing) && existing == contents) return true;
  std::string error;
  if (!write_file_atomic(path, contents, &error)) {
    say("error: " + error);
    return false;
  }
  return true;
}

// Deletes the .wav files directly inside the folder that are not in `keep`. Paths are compared as
// spelled, so `keep` must be built from the same root as `folder`.
void remove_stale_recordings(const fs::path& folder, const std::set<fs::path>& keep) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  // Collected first and deleted afterwards, so the folder does not change while it is being
  // iterated.
  std::vector<fs::path> stale;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".wav" && !keep.count(entry.path())) stale.push_back(entry.path());
  }
  for (const auto& path : stale) fs::remove(path, ec);
}

// One utterance to voice. Items with the same key share one recording but each get their own file,
// and `folder` also decides which index the result goes into.
struct Work {
  PlannedUtterance plan;
  VoiceSetting setting;
  std::string key;
  std::string folder;  // resource folder of its recording
};

// Synthesises one recording and stores it in the cache under its key, where generate_voices looks
// for it later. It opens its own EspeakSession, and a process may hold only one at a time. Returns
// 0 on success, 1 when rendering or storing fails, and 2 on an exception, such as the synthesiser
// not starting.
int synthesise_in_worker(const Work& work, const VoiceCache& cache, const fs::path& synth_data) {
  try {
    EspeakSession session(synth_data);
    VoiceClip clip;
    std::string error;
    if (!render_line(session, work.plan.text, work.setting, &clip, &error) || !cache.store(work.key, clip, &error)) {
      say("error: " + work.plan.id + ": " + error);
      return 1;
    }
    return 0;
  } catch (const std::exception& failure) {
    say(std::string("error: ") + failure.what());
    return 2;
  }
}

}  // namespace

// Unreadable input or a failed data folder returns early, before any recording or index is
// touched. Later failures only clear `ok`, and the run goes on with what the cache holds.
VoiceRunReport generate_voices(const VoiceJob& job) {
  VoiceRunReport report;
  json story, code_lines, guidance;
  bool story_present = false, code_present = false, guidance_present = false;
  if (!read_json(job.story, &story, &story_present) || !read_json(job.code_lines, &code_lines, &code_present) ||
      !read_json(job.guidance, &guidance, &guidance_present)) {
    report.ok = false;
    return report;
  }
  if (!story_present) say("warning: " + job.story.string() + " not found; only the game's own lines are voiced");

  auto plan = plan_utterances(story, job.story.string(), code_lines, job.code_lines.string());
  auto remarks = plan_guidance_remarks(guidance, job.guidance.string(), plan.warnings);
  // Guidance warnings were appended to the same list, so the remarks must be planned before the
  // warnings are printed and counted.
  for (const auto& warning : plan.warnings) say("warning: " + warning);
  report.warnings = plan.warnings.size();

  std::vector<Work> works;
  // Named fields, not a braced list: g++ 12 at -O3 warns that the list's empty strings may be
  // used uninitialised.
  auto add_work = [&works](const PlannedUtterance& plan, const char* folder) {
    Work work;
    work.plan = plan;
    work.folder = folder;
    works.push_back(std::move(work));
  };
  for (const auto& utterance : plan.utterances) add_work(utterance, kVoiceFolder);
  for (const auto& remark : remarks) add_work(remark, kGuidanceVoiceFolder);
  for (auto& work : works) {
    work.setting = voice_for_speaker(work.plan.speaker, work.plan.era);
    work.key = recording_key(work.setting, work.plan.text);
  }

  const VoiceCache cache(job.cache.empty() ? job.out_root / ".cache" / "voices" : job.cache);
  std::error_code ec;
  fs::create_directories(cache.folder(), ec);

  // Synthesise each missing recording once, however many lines share it.
  std::vector<const Work*> missing;
  std::set<std::string> queued;
  for (const auto& work : works) {
    // Two lines with the same key give one job here and two placed files later. The pointers
    // stored in `missing` stay valid because `works` no longer grows.
    if (queued.count(work.key) || cache.find(work.key)) continue;
    queued.insert(work.key);
    missing.push_back(&work);
  }
  // The synthesiser runs on a data folder that holds the game's own voice variants.
  const fs::path synth_data = cache.folder().parent_path() / "voice-synth-data";
  if (!missing.empty()) {
    std::string error;
    if (!prepare_synth_data(synth_data, installed_synth_data(), &error)) {
      say("error: " + error);
      report.ok = false;
      return report;
    }
  }
  const auto failures = run_in_workers(missing.size(), job.parallel, [&](std::size_t i) {
    return synthesise_in_worker(*missing[i], cache, synth_data);
  });
  for (const auto& failure : failures) {
    say("warning: " + missing[failure.job]->plan.id + ": no recording (" + failure.reason + ")");
  }
  report.synthesised = missing.size() - failures.size();
  // Some failures still leave a usable run: with 10 missing and 3 failed, 7 count as synthesised
  // and `ok` stays true. Only when every missing recording fails is the run marked as failed.
  if (!missing.empty() && failures.size() == missing.size()) {
    say("error: no line could be synthesised");
    report.ok = false;
  }

  // Finished utterances point into this map. std::map never moves its entries on insertion, so the
  // pointers hold until the JSON has been written.
  std::map<std::string, CachedRecording> recordings;
  std::vector<FinishedUtterance> story_done, remarks_done;
  std::set<fs::path> placed;
  for (const auto& work : works) {
    FinishedUtterance done{work.plan, "", nullptr};
    auto found = recordings.find(work.key);
    if (found == recordings.end()) {
      if (auto entry = cache.find(work.key)) found = recordings.emplace(work.key, std::move(*entry)).first;
    }
    // Three outcomes: a voiced recording is placed, a silent one is only counted, and one that is
    // not in the cache leaves the utterance without a file. The utterance joins its list in every
    // case.
    if (found != recordings.end() && !found->second.silent) {
      const std::string file = std::string(work.folder) + "/" + file_stem_for(work.plan.id) + ".wav";
      std::string error;
      if (place_recording(found->second.wav, job.out_root / file, &error)) {
        done.file = file;
        done.recording = &found->second;
        placed.insert(job.out_root / file);
      } else {
        say("warning: " + error);
      }
    } else if (found != recordings.end()) {
      ++report.silent;
    }
    (work.folder == kVoiceFolder ? story_done : remarks_done).push_back(std::move(done));
  }
  // Counts story and code lines only; guidance remarks are left out, although `silent` includes
  // them.
  report.utterances = story_done.size();
  // An utterance that got no recording in this run is not in `placed`, so its file from an earlier
  // run goes too.
  remove_stale_recordings(job.out_root / kVoiceFolder, placed);
  remove_stale_recordings(job.out_root / kGuidanceVoiceFolder, placed);

  // The chain stops at the first failed write, and the later writes are then skipped as well.
  bool written = write_if_changed(job.out_root / "data/voice-index.json", voice_index_json(story_done).dump(1)) &&
                 write_if_changed(job.out_root / "assets/dialogue_caption_v1/dialogue-cues.json",
                                  caption_cues_json(story_done).dump(1));
  if (guidance_present) {
    written = written && write_if_changed(job.out_root / kGuidanceVoiceFolder / "index.json",
                                          guidance_voice_json(remarks_done).dump(1));
  }

  // These ids are looked up among the story and code lines, not the remarks. A missing one is a
  // warning and does not fail the run.
  for (const char* id : kNamedIds) {
    const auto it = std::find_if(story_done.begin(), story_done.end(), [&](const auto& u) { return u.plan.id == id; });
    if (it == story_done.end() || it->file.empty()) {
      say(std::string("warning: the game plays the utterance \"") + id + "\" by its id, but it has no recording");
      ++report.warnings;
    } else if (std::string(id) == kFinalVoiceId) {
      written = written && write_if_changed(job.out_root / "assets/ending_title_v1/ending-caption.json",
                                            ending_caption_json(*it, kEndingTitle).dump(1));
    }
  }
  report.ok = report.ok && written;

  // Takes the keys of all items, not just the newly synthesised ones, so recordings that were
  // already cached are named to prune() too.
  std::vector<std::string> keys;
  for (const auto& work : works) keys.push_back(work.key);
  cache.prune(keys);
  return report;
}

}  // namespace yt::voices

/*
 * Builds streams from samples in memory or from files decoded by libsndfile. load_wav() checks the
 * header, decodes everything to floats, passes them through from_samples() and then adopts the
 * loop that read_smpl_loop() finds. Loop points are stored as given and brought into range only by
 * the effective_ getters, so they can be set in either order.
 */
#include "engine/audio/audio_stream.h"

#include <sndfile.h>

#include "engine/core/resources.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace yt {

AudioStream AudioStream::from_samples(std::vector<float> interleaved, int channels, int sample_rate) {
  AudioStream s;
  // The channel test comes first, so the modulo never divides by zero. Seven stereo floats are
  // refused; zero floats pass and give a stream that has a rate but is still empty().
  if ((channels != 1 && channels != 2) || sample_rate <= 0 || interleaved.size() % static_cast<size_t>(channels) != 0)
    return s;
  auto data = std::make_shared<PcmData>();
  data->sample_rate = sample_rate;
  data->channels = channels;
  // Counted before the move below, which takes the vector's contents.
  data->frames = static_cast<std::int64_t>(interleaved.size() / static_cast<size_t>(channels));
  data->samples = std::move(interleaved);
  s.data_ = std::move(data);
  return s;
}

double AudioStream::length() const {
  if (!data_ || data_->sample_rate <= 0) return 0.0;
  return static_cast<double>(data_->frames) / data_->sample_rate;
}

std::int64_t AudioStream::effective_loop_end() const {
  const std::int64_t n = frames();
  if (loop_end_ <= 0 || loop_end_ > n) return n;
  return loop_end_;
}

// Begin is held to end - 1 so that a loop has at least one frame: with 100 frames, begin 150 and
// end 0 play as begin 99, end 100. Without data both are 0, and the inner max keeps clamp's upper
// bound from dropping below its lower one.
std::int64_t AudioStream::effective_loop_begin() const {
  const std::int64_t end = effective_loop_end();
  return std::clamp<std::int64_t>(loop_begin_, 0, std::max<std::int64_t>(0, end - 1));
}

namespace {

// unique_ptr skips its deleter for null, so a failed open never reaches sf_close.
struct SndFileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

bool fail(std::string* error, const std::filesystem::path& path, const std::string& why) {
  if (error) *error = path.string() + ": " + why;
  return false;
}


// Each byte is widened before its shift, as a top byte of 128 or more would overflow a signed int.
// Bytes 68, 172, 0, 0 give 44100.
std::uint32_t read_u32le(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The first forward loop of a WAV's smpl chunk as [begin, end) in frames. The chunk stores the
// loop's last frame; libsndfile's own instrument query does not always return the loops, so
// the chunk is read as bytes: 36 bytes of header (loop count at 28), then 24 bytes per loop
// (cue id, type, start, end, fraction, play count).
std::optional<std::pair<std::int64_t, std::int64_t>> read_smpl_loop(SNDFILE* file, std::int64_t frames) {
  SF_CHUNK_INFO wanted{};
  std::memcpy(wanted.id, "smpl", 4);
  wanted.id_size = 4;
  SF_CHUNK_ITERATOR* it = sf_get_chunk_iterator(file, &wanted);
  if (!it) return std::nullopt;
  SF_CHUNK_INFO chunk{};
  // At least 36 bytes are needed to read the loop count at offset 28; the 1 MiB ceiling bounds the
  // allocation below.
  if (sf_get_chunk_size(it, &chunk) != SF_ERR_NO_ERROR || chunk.datalen < 36 || chunk.datalen > (1u << 20))
    return std::nullopt;
  std::vector<unsigned char> bytes(chunk.datalen);
  chunk.data = bytes.data();
  if (sf_get_chunk_data(it, &chunk) != SF_ERR_NO_ERROR) return std::nullopt;
  const std::uint32_t count = read_u32le(bytes.data() + 28);
  for (std::uint32_t i = 0; i < count; ++i) {
    const size_t at = 36 + static_cast<size_t>(i) * 24;
    // The loop count comes from the file and may exceed the bytes present: a 60-byte chunk ends
    // the search after one loop, whatever it claims.
    if (at + 24 > bytes.size()) break;
    const std::uint32_t type = read_u32le(bytes.data() + at + 4);
    const std::int64_t begin = read_u32le(bytes.data() + at + 8);
    // Widened to 64 bits before adding 1, so the largest stored value cannot wrap to 0. A stored
    // last frame of 999 becomes an exclusive end of 1000.
    const std::int64_t end = static_cast<std::int64_t>(read_u32le(bytes.data() + at + 12)) + 1;
    // An unusable loop is passed over and the next one tried.
    if (type != 0 || end <= begin || begin >= frames) continue;  // 0: forward
    return std::make_pair(begin, std::min(end, frames));
  }
  return std::nullopt;
}

}  // namespace

std::optional<AudioStream> load_wav(const std::filesystem::path& path, std::string* error) {
  SF_INFO info{};
  SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    // There is no handle after a failed open, so null asks libsndfile for its global error.
    fail(error, path, std::string("cannot be read as audio (") + sf_strerror(nullptr) + ")");
    return std::nullopt;
  }
  if (info.channels != 1 && info.channels != 2) {
    fail(error, path, "has " + std::to_string(info.channels) + " channels, expected mono or stereo");
    return std::nullopt;
  }
  if (info.samplerate <= 0 || info.samplerate > 384000) {
    fail(error, path, "has an unusable sample rate " + std::to_string(info.samplerate));
    return std::nullopt;
  }
  if (info.frames <= 0) {
    fail(error, path, "holds no audio frames");
    return std::nullopt;
  }
  // Normalised floats whatever the file's sample format; integer files are not clipped.
  sf_command(file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
  std::vector<float> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_float(file.get(), samples.data(), info.frames);
  if (got <= 0) {
    fail(error, path, std::string("could not be decoded (") + sf_strerror(file.get()) + ")");
    return std::nullopt;
  }
  // Decoding may yield fewer frames than the header promised. Trimming drops the zero-filled tail,
  // and the loop is later checked against the frames really read.
  samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));

  AudioStream stream = AudioStream::from_samples(std::move(samples), info.channels, info.samplerate);
  if (const auto loop = read_smpl_loop(file.get(), stream.frames())) {
    stream.set_loop_mode(LoopMode::forward);
    stream.set_loop_begin(loop->first);
    stream.set_loop_end(loop->second);
  }
  return stream;
}

std::optional<AudioStream> load_wav(const ResourceRoots& roots, std::string_view relative, std::string* error) {
  const auto path = roots.resolve(relative, error);
  if (!path) return std::nullopt;
  return load_wav(*path, error);
}

}  // namespace yt

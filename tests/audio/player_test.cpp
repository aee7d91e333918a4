/*
 * Checks what a player reports to the game: its position, whether it plays, and how often its
 * finished signal fires. Time moves by the seconds passed to engine.update, so positions can be
 * compared almost exactly. Requests such as play, seek and stop show in the player's state at
 * once, while a natural end is reported during an update. The later tests cover handlers that
 * start or destroy players inside that report, and players and engines that outlive each other.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "tests/audio/audio_fixture.h"

namespace {

using yt::AudioPlayer;
using yt::AudioStream;
using yt::LoopMode;

// Fixture with one player on Master and a count of its ends. The engine comes from the base class,
// so it is built before the player and destroyed after it.
class Player : public yt::test::NullAudio {
 protected:
  void SetUp() override {
    connection = player.finished.connect([this] { ++finished; });
  }
  AudioPlayer player{engine, "Master"};
  int finished = 0;
  // Declared last and so destroyed first, while the player and the counter its handler writes to
  // still exist.
  yt::Connection connection;
};

TEST_F(Player, PositionFollowsTheGameClockAndTheEndIsReportedOnce) {
  player.set_stream(constant(1.0, 0.1f));
  EXPECT_DOUBLE_EQ(player.stream_length(), 1.0);
  player.play();
  EXPECT_TRUE(player.playing());
  EXPECT_DOUBLE_EQ(player.playback_position(), 0.0);
  engine.update(0.25);
  EXPECT_NEAR(player.playback_position(), 0.25, 1e-9);
  engine.update(0.5);
  EXPECT_NEAR(player.playback_position(), 0.75, 1e-9);
  EXPECT_EQ(finished, 0);
  // 0.25 + 0.5 + 0.3 = 1.05 s passes the end of the 1 s stream. The position then goes back to
  // zero, and the further second below must not report the end again.
  engine.update(0.3);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(player.playing());
  EXPECT_DOUBLE_EQ(player.playback_position(), 0.0);
  engine.update(1.0);
  EXPECT_EQ(finished, 1);
}

TEST_F(Player, LongStepsLandExactly) {
  player.set_stream(constant(40.0, 0.1f));
  player.play();
  // A single step far longer than a game frame must not be cut short or lose time to rounding.
  engine.update(30.0);
  EXPECT_NEAR(player.playback_position(), 30.0, 1e-9);
  engine.update(std::numeric_limits<double>::infinity());  // ignored, as are NaN and negatives
  engine.update(std::numeric_limits<double>::quiet_NaN());
  engine.update(-5.0);
  EXPECT_NEAR(player.playback_position(), 30.0, 1e-9);
}

TEST_F(Player, LoopWrapsAtItsEndBeforeTheStreamEndsAndNeverFinishes) {
  AudioStream s = constant(1.0, 0.1f);
  s.set_loop_mode(LoopMode::forward);
  s.set_loop_begin(12000);  // 0.25 s
  s.set_loop_end(24000);    // 0.5 s
  player.set_stream(s);
  player.play();
  // 0.1 s past the loop end at 0.5 s, counted on from the loop start: 0.25 + 0.1 = 0.35.
  engine.update(0.6);
  EXPECT_NEAR(player.playback_position(), 0.35, 1e-9);
  engine.update(1.0);  // 1.1 s after the first wrap: four more loops and 0.1 s
  EXPECT_NEAR(player.playback_position(), 0.35, 1e-9);
  engine.update(10.0);
  EXPECT_TRUE(player.playing());
  EXPECT_EQ(finished, 0);
}

TEST_F(Player, WholeStreamLoopGoesBackToTheStart) {
  AudioStream s = constant(0.5, 0.1f);
  s.set_loop_mode(LoopMode::forward);
  player.set_stream(s);
  player.play();
  // No loop points are set, so the loop spans the stream: 1.2 s is two rounds of 0.5 s and 0.2 s
  // more.
  engine.update(1.2);
  EXPECT_NEAR(player.playback_position(), 0.2, 1e-9);
  EXPECT_EQ(finished, 0);
}

TEST_F(Player, LoopPointsWithoutTheLoopFlagPlayToTheStreamEnd) {
  AudioStream s = constant(1.0, 0.1f);
  s.set_loop_begin(0);
  s.set_loop_end(24000);
  player.set_stream(s);
  player.play();
  // Already past the loop end at 0.5 s without a wrap. The next 0.41 s brings it to 1.01 s, beyond
  // the stream's end.
  engine.update(0.6);
  EXPECT_NEAR(player.playback_position(), 0.6, 1e-9);
  engine.update(0.41);
  EXPECT_EQ(finished, 1);
}

TEST_F(Player, PlayFromAPositionAndSeek) {
  player.set_stream(constant(1.0, 0.1f));
  player.play(0.4);
  EXPECT_DOUBLE_EQ(player.playback_position(), 0.4);
  engine.update(0.1);
  EXPECT_NEAR(player.playback_position(), 0.5, 1e-9);
  player.seek(0.8);
  EXPECT_DOUBLE_EQ(player.playback_position(), 0.8);  // at once, before the mixer has seen it
  engine.update(0.1);
  EXPECT_NEAR(player.playback_position(), 0.9, 1e-9);
  // A negative position is held at zero.
  player.seek(-3.0);
  EXPECT_DOUBLE_EQ(player.playback_position(), 0.0);
  engine.update(0.2);
  EXPECT_NEAR(player.playback_position(), 0.2, 1e-9);
  EXPECT_EQ(finished, 0);
  player.seek(99.0);  // past the end: held at the end, which ends playback naturally
  engine.update(0.01);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(player.playing());
  player.seek(0.5);  // not playing: nothing happens
  EXPECT_FALSE(player.playing());
  EXPECT_DOUBLE_EQ(player.playback_position(), 0.0);
}

TEST_F(Player, StartingAtTheVeryEndEndsAtOnce) {
  // Resampled and not, mono and stereo: nothing is read past the last frame.
  const AudioStream streams[] = {constant(0.5, 0.1f), constant(0.5, 0.1f, 22050),
                                 AudioStream::from_samples(std::vector<float>(2 * 24000, 0.1f), 2, 48000)};
  for (const AudioStream& s : streams) {
    player.set_stream(s);
    // The counter runs on across the three streams, so each round compares with its own starting
    // value.
    const int before = finished;
    player.play(s.length());
    engine.update(0.01);
    EXPECT_EQ(finished, before + 1);
    player.play(0.49);
    // The play and the seek both come before the update, which must see the later position and
    // report one end for the pair.
    player.seek(5.0);
    engine.update(0.01);
    EXPECT_EQ(finished, before + 2);
  }
}

TEST_F(Player, PauseHoldsThePositionWithoutEndingPlayback) {
  player.set_stream(constant(1.0, 0.1f));
  player.play();
  engine.update(0.2);
  player.set_stream_paused(true);
  EXPECT_TRUE(player.stream_paused());
  engine.update(5.0);
  EXPECT_NEAR(player.playback_position(), 0.2, 1e-9);
  EXPECT_TRUE(player.playing());
  EXPECT_EQ(finished, 0);
  // Exact comparison works because all gains are at unity, so the samples reach the mix unchanged.
  EXPECT_EQ(peak(engine.take_mixed_output()), 0.1f);  // heard before the pause only
  player.set_stream_paused(false);
  engine.update(0.3);
  EXPECT_NEAR(player.playback_position(), 0.5, 1e-9);
  engine.update(0.6);
  EXPECT_EQ(finished, 1);
}

TEST_F(Player, StopAndReplacementReportNoEnd) {
  player.set_stream(constant(1.0, 0.1f));
  player.play();
  engine.update(0.5);
  player.stop();
  EXPECT_FALSE(player.playing());
  EXPECT_DOUBLE_EQ(player.playback_position(), 0.0);
  engine.update(2.0);
  EXPECT_EQ(finished, 0);
  // Removes the half second heard before the stop, so that the next block shows silence alone.
  engine.take_mixed_output();
  engine.update(0.1);
  EXPECT_EQ(peak(engine.take_mixed_output()), 0.0f);

  // Restarting while playing replaces the run: only the new one ends.
  player.play();
  engine.update(0.9);
  player.play();
  // The first run would have ended 0.1 s into this step, so a count of zero shows that its end was
  // dropped with it. The new run ends in the next step, at 1.1 s.
  engine.update(0.5);
  EXPECT_EQ(finished, 0);
  engine.update(0.6);
  EXPECT_EQ(finished, 1);

  // A new stream stops the old one without an end.
  player.play();
  engine.update(0.5);
  // The count stays at 1, from the restarted run above: neither the stream cut off here nor the
  // new one, which was not started, adds an end.
  player.set_stream(constant(0.2, 0.1f));
  EXPECT_FALSE(player.playing());
  engine.update(2.0);
  EXPECT_EQ(finished, 1);
}

TEST_F(Player, PlayClearsPauseAndNeedsAStream) {
  // Without a stream, play does nothing and leaves no end to report later.
  player.play();
  EXPECT_FALSE(player.playing());
  engine.update(0.1);
  EXPECT_EQ(finished, 0);
  player.set_stream(constant(0.5, 0.1f));
  player.set_stream_paused(true);
  player.play();
  EXPECT_FALSE(player.stream_paused());
  engine.update(0.2);
  EXPECT_NEAR(player.playback_position(), 0.2, 1e-9);
}

TEST_F(Player, FinishedHandlerMayRestartAndStartOthers) {
  AudioPlayer second(engine, "Master");
  second.set_stream(constant(0.3, 0.1f));
  int restarts = 0;
  // Restarts the player after its first and second end but not its third. The other player is
  // restarted at every end, each 0.2 s apart, so its 0.3 s stream cannot finish before the last
  // one.
  auto again = player.finished.connect([&] {
    if (++restarts < 3) player.play();
    second.play();
  });
  player.set_stream(constant(0.2, 0.1f));
  player.play();
  // Steps of 0.01 s let each 0.2 s run end on an update, so the restarts lose no time. After 0.7 s
  // the second player is 0.1 s into the run begun at 0.6 s.
  for (int i = 0; i < 70; ++i) engine.update(0.01);
  EXPECT_EQ(finished, 3);  // at 0.2, 0.4 and 0.6 s
  EXPECT_FALSE(player.playing());
  EXPECT_TRUE(second.playing());  // restarted at 0.6 s
  EXPECT_NEAR(second.playback_position(), 0.1, 1e-9);
  for (int i = 0; i < 30; ++i) engine.update(0.01);
  EXPECT_FALSE(second.playing());
}

TEST_F(Player, EndOfOnePlayerMayDestroyAnotherThatEndsInTheSameUpdate) {
  auto other = std::make_unique<AudioPlayer>(engine, "Master");
  int other_finished = 0;
  auto c1 = other->finished.connect([&] { ++other_finished; });
  // Both streams end in the same update. This player's end is reported first, and the end still
  // waiting for the destroyed player must be dropped, not delivered.
  auto c2 = player.finished.connect([&] { other.reset(); });
  player.set_stream(constant(0.1, 0.1f));
  other->set_stream(constant(0.1, 0.1f));
  player.play();
  other->play();
  engine.update(0.5);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(other_finished, 0);
}

TEST(PlayerLifetime, APlayerOutlivingItsEngineIsSilentAndSafe) {
  yt::AudioEngineOptions o;
  o.device = yt::AudioEngineOptions::Device::null;
  auto engine = std::make_unique<yt::AudioEngine>(o);
  AudioPlayer player(*engine, "Music");
  player.set_stream(AudioStream::from_samples(std::vector<float>(4800, 0.1f), 1, 48000));
  player.play();
  // The player still holds a running playback here. Every call after this must cope with the
  // missing engine, and play must not claim to be playing.
  engine.reset();
  player.set_volume_db(-3);
  player.seek(0.05);
  player.play();
  player.stop();
  EXPECT_FALSE(player.playing());
}

TEST(PlayerLifetime, AFinishedHandlerMayDestroyTheEngineAndEveryPlayer) {
  yt::AudioEngineOptions o;
  o.device = yt::AudioEngineOptions::Device::null;
  auto engine = std::make_unique<yt::AudioEngine>(o);
  auto first = std::make_unique<AudioPlayer>(*engine, "Master");
  auto second = std::make_unique<AudioPlayer>(*engine, "Master");
  const auto stream = AudioStream::from_samples(std::vector<float>(480, 0.1f), 1, 48000);
  first->set_stream(stream);
  second->set_stream(stream);
  int second_ends = 0;
  auto c2 = second->finished.connect([&] { ++second_ends; });
  auto c1 = first->finished.connect([&] {
    second.reset();
    // Destroys the engine while its own update is still running, so update may not touch its
    // members once the handler returns.
    engine.reset();  // as a new game would
  });
  first->play();
  second->play();
  // The handler empties the unique_ptr during the call, so update is called through a plain
  // pointer taken beforehand.
  yt::AudioEngine* raw = engine.get();
  raw->update(0.1);
  EXPECT_EQ(engine, nullptr);
  EXPECT_EQ(second_ends, 0);
  // The player whose signal was firing outlives the engine and is destroyed without it.
  first.reset();
}

TEST(PlayerLifetime, SlotsAreReusedWithoutOldEndsLeakingIntoNewPlayers) {
  yt::AudioEngineOptions o;
  o.device = yt::AudioEngineOptions::Device::null;
  yt::AudioEngine engine(o);
  const auto stream = AudioStream::from_samples(std::vector<float>(480, 0.1f), 1, 48000);
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<AudioPlayer>> players;
    for (int i = 0; i < 300; ++i) {  // more than the mixer's voices: the extras stay silent
      players.push_back(std::make_unique<AudioPlayer>(engine, "Master"));
      players.back()->set_stream(stream);
      players.back()->play();
    }
    // Half of the 0.01 s stream, so the players are destroyed in the middle of playback, with
    // their ends still to come.
    engine.update(0.005);
    players.clear();
  }
  AudioPlayer fresh(engine, "Master");
  int ends = 0;
  auto c = fresh.finished.connect([&] { ++ends; });
  fresh.set_stream(AudioStream::from_samples(std::vector<float>(48000, 0.1f), 1, 48000));
  fresh.play();
  // Half of the new 1 s stream. An end reported here could come only from an earlier user of the
  // slot.
  engine.update(0.5);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(fresh.playing());
}

TEST_F(Player, ResampledVoiceKeepsItsLength) {
  // A 22 050 Hz recording mixed at 48 kHz lasts as long as it did.
  player.set_stream(constant(1.0, 0.1f, 22050));
  player.play();
  engine.update(0.25);
  // 0.25 s is 5512.5 source frames, so the position may be off by up to one frame of the
  // recording.
  EXPECT_NEAR(player.playback_position(), 0.25, 1.0 / 22050);
  engine.update(0.745);
  EXPECT_EQ(finished, 0);
  engine.update(0.004);  // 0.999 s in
  EXPECT_EQ(finished, 0);
  engine.update(0.002);
  EXPECT_EQ(finished, 1);
  // Every output frame of that second carried the recording, no more.
  const auto mixed = engine.take_mixed_output();
  size_t heard = 0;
  for (size_t i = 0; i < mixed.size(); i += 2)
    if (mixed[i] != 0.0f) ++heard;
  // 1.001 s were mixed, or 48048 frames, of which about 48000 may be non-zero; the margin of two
  // allows for rounding at the ends.
  EXPECT_NEAR(static_cast<double>(heard), 48000.0, 2.0);
}

}  // namespace

/*
 * Exercises two audio backends: one that writes each call down as a line of text, and the SDL
 * mixer, which runs on SDL's dummy driver so that the test needs no sound card. The driver is
 * chosen through an environment variable, set just before a mixer is opened and cleared right
 * after, so that the choice does not leak into later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio.h"
#include "engine/sdl/mixer_audio.h"
#include "tests/support/temp_dir.h"

namespace bingo::engine::sdl {
namespace {

TEST(AudioTest, TheRecordingBackendKeepsEveryCallWithItsArguments) {
  RecordingAudio audio;
  audio.playMusic("sounds/bgm.ogg", true);
  audio.setMusicPitch(1.25f);
  audio.setMusicMute(true);
  audio.playEffect("sounds/click.wav");
  audio.setEffectsMute(false);
  audio.stopMusic();
  EXPECT_EQ(audio.calls(), (std::vector<std::string>{"playMusic sounds/bgm.ogg loop", "setMusicPitch 1.25",
                                                     "setMusicMute on", "playEffect sounds/click.wav",
                                                     "setEffectsMute off", "stopMusic"}));
  // Until the app sets a backend, sounds go to a recording one.
  EXPECT_NE(dynamic_cast<RecordingAudio*>(&Audio::current()), nullptr);
}

TEST(AudioTest, WithoutAnAudioDeviceTheMixerFallsBackToRecording) {
  // SDL looks this variable up when its audio starts, so a name that no driver has makes the
  // opening fail on every machine, with or without a sound card.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::unique_ptr<Audio> audio = MixerAudio::openOrRecord(BINGO_CONTENT_DIR);
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(audio);
  EXPECT_NE(dynamic_cast<RecordingAudio*>(audio.get()), nullptr);
}

TEST(AudioTest, TheMixerPlaysContentClipsAndRefusesNamesOutsideTheContent) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<MixerAudio> mixer = MixerAudio::open(BINGO_CONTENT_DIR, error);
  unsetenv("SDL_AUDIODRIVER");
  if (!mixer) GTEST_SKIP() << "SDL's dummy audio driver cannot start here: " << error;
  testing::TempDir temp;
  std::ofstream(temp / "secret.wav") << "not a sound";
  // Nothing of these may crash or play: a name that leaves the folder, a missing file, bad bytes.
  mixer->playEffect("../../../../../../.." + (temp / "secret.wav").string());
  mixer->playEffect((temp / "secret.wav").string());
  mixer->playMusic("sounds/missing.ogg", true);
  EXPECT_EQ(mixer->playingEffects(), 0);
  mixer->playEffect("sounds/click.wav");
  EXPECT_EQ(mixer->playingEffects(), 1);
  // Muting has to end the clip that is already sounding, and a clip asked for while muted must not
  // start, so the count is 0 after both steps.
  mixer->setEffectsMute(true);
  EXPECT_EQ(mixer->playingEffects(), 0);
  mixer->playEffect("sounds/click.wav");
  EXPECT_EQ(mixer->playingEffects(), 0);
}

}  // namespace
}  // namespace bingo::engine::sdl

// Sounds by name from the sound bundle, through the recording audio backend.
#include <gtest/gtest.h>

#include "data/game_data.h"
#include "engine/audio.h"
#include "host/app_const.h"
#include "host/resource_manager.h"
#include "host/sound_manager.h"
#include "foundation/sound_res_name.h"
#include "tests/host/host_fixture.h"

namespace bingo::host::testing {
namespace {

namespace fs = std::filesystem;

// A WAV of `seconds` of 8 kHz 8-bit mono silence.
std::string Wav(double seconds) {
  // Writes the low n bytes of v, lowest first, as WAV headers need: le(8000, 4) gives 40 1F 00 00
  // in hex.
  auto le = [](std::uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
  };
  // One byte per sample, so 0.5 s is 4000 bytes of data.
  const auto samples = static_cast<std::uint32_t>(seconds * 8000);
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36. The byte
  // rate equals the sample rate at one channel and one byte per sample. Samples of 8 bits are
  // unsigned, which makes 0x80 the silent middle value.
  return "RIFF" + le(36 + samples, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
         le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(samples, 4) + std::string(samples, '\x80');
}

engine::InputEvent Event(engine::InputEvent::Kind kind) {
  engine::InputEvent event;
  event.kind = kind;
  return event;
}

// Plays sounds through a backend that records its calls as text. The constructor installs that
// backend, packs three short WAVs, loads the manifest and then adds the sound manager. Tests
// trigger sounds or input, tick frames while clips load, and compare the recorded calls. Settings
// and device state are static, so they carry over from one step to the next.
class SoundManagerTest : public HostFixture {
 protected:
  SoundManagerTest() {
    // Installed before the sound manager exists, so that its first calls are recorded too.
    engine::Audio::setCurrent(&audio);
    fs::create_directories(Util::DataPath());
    std::string error;
    // The lengths differ, so a reported length tells which clip was played.
    EXPECT_TRUE(tools::BundlePacker::WriteArchive(
        fs::path(Util::DataPath()) / "audio.vbund",
        {{"a414", Wav(0.1)}, {"a432", Wav(2.0)}, {"a200", Wav(0.5)}}, error))
        << error;
    WriteManifest(fs::path(Util::DataPath()) / "StreamingAssets", {"audio.vbund"});
    auto* resources = AppFacade::Instance().AddManager<ResourceManager>(ManagerName::Resource);
    bool ok = false;
    resources->Initialize(AppConst::AssetPath, [&] { ok = true; });
    Frames();
    EXPECT_TRUE(ok);
    sound = AppFacade::Instance().AddManager<SoundManager>(ManagerName::Sound);
    Frames(1);
    // Drops the calls made while starting up; tests see just their own.
    audio.clear();
  }
  ~SoundManagerTest() override {
    // The backend is a member of this fixture, so the global pointer to it must be cleared before
    // it is destroyed.
    engine::Audio::setCurrent(nullptr);
    SoundManager::SetHasAudio(true);
  }
  void Frames(int n = 30) {
    for (int i = 0; i < n; ++i) {
      world.tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Matches the start of a call, so "play" covers effects, music and background, and "set" covers
  // the mute calls.
  std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& c : audio.calls())
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  engine::RecordingAudio audio;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, EffectsLoadOnceAndReportTheirLength) {
  float length = -1;
  sound->PlaySfxCall(foundation::SoundResName::Bingo, [&](float seconds) { length = seconds; });
  Frames();
  EXPECT_NEAR(length, 0.5f, 1e-3f);
  sound->PlaySfx(foundation::SoundResName::Bingo);  // from the cache, at once
  EXPECT_EQ(Calls("playEffect"),
            (std::vector<std::string>{"playEffect audio/a200", "playEffect audio/a200"}));
  EXPECT_EQ(Calls("addClip"), (std::vector<std::string>{"addClip audio/a200 4044"}));
}

TEST_F(SoundManagerTest, AMissingSoundPlaysNothingAndNeverCallsBack) {
  // The name is not in the bundle, so the callback must stay silent rather than report a length of
  // 0.
  bool called = false;
  sound->PlaySfxCall("a999", [&](float) { called = true; });
  Frames();
  EXPECT_FALSE(called);
  EXPECT_TRUE(Calls("playEffect").empty());
  EXPECT_TRUE(LogHas("sound 'a999' is not in the sound bundle"));
}

TEST_F(SoundManagerTest, SettingsOffOrNoDevicePlayNothing) {
  struct Case {
    bool hasAudio, music, sfx;
  };
  for (Case c : {Case{false, true, true}, Case{true, false, false}}) {
    SoundManager::SetHasAudio(c.hasAudio);
    data::GameData::SetSound(c.music);
    data::GameData::SetSFX(c.sfx);
    audio.clear();
    bool called = false;
    sound->PlaySfxCall(foundation::SoundResName::Bingo, [&](float) { called = true; });
    sound->PlayMusic(foundation::SoundResName::BingoSlots);
    sound->PlayBacksound(foundation::SoundResName::BingoSlots);
    sound->OnInput(Event(engine::InputEvent::Kind::PointerDown));
    Frames();
    EXPECT_FALSE(called);
    EXPECT_TRUE(Calls("play").empty()) << "case " << c.hasAudio << c.music << c.sfx;
  }
}

TEST_F(SoundManagerTest, MusicLoopsAndASecondCallWhilePlayingDoesNothing) {
  sound->PlayMusic(foundation::SoundResName::BingoSlots);
  Frames();
  sound->PlayMusic(foundation::SoundResName::BingoSlots);
  Frames();
  EXPECT_EQ(Calls("playMusic"), (std::vector<std::string>{"playMusic audio/a432 loop"}));
  EXPECT_TRUE(sound->music_audio().isPlaying);
  sound->StopMuisc();
  sound->PlayMusic(foundation::SoundResName::BingoSlots);  // the same clip, stopped: plays again at once
  EXPECT_EQ(Calls("playMusic").size(), 2u);
}

TEST_F(SoundManagerTest, TheMusicSettingMutesBothTracksWhenItChanges) {
  sound->PlayBacksound(foundation::SoundResName::BingoSlots);
  sound->PlayMusic(foundation::SoundResName::BingoSlots);
  Frames();
  EXPECT_EQ(Calls("playBackground"), (std::vector<std::string>{"playBackground audio/a432"}));
  audio.clear();
  data::GameData::SetSound(false);
  EXPECT_TRUE(sound->music_audio().mute);
  EXPECT_TRUE(sound->main_audio().mute);
  EXPECT_EQ(Calls("set"), (std::vector<std::string>{"setBackgroundMute on", "setMusicMute on"}));
  data::GameData::SetSound(true);
  EXPECT_FALSE(sound->music_audio().mute);
  EXPECT_FALSE(sound->main_audio().mute);
}

TEST_F(SoundManagerTest, AnEffectAfterTheMusicIsSwitchedOffMutesBothTracks) {
  // No background clip yet: the setter alone has nothing to mute, the next effect does it.
  data::GameData::SetSound(false);
  EXPECT_TRUE(Calls("set").empty());
  sound->PlaySfx(foundation::SoundResName::Bingo);
  Frames();
  EXPECT_TRUE(sound->music_audio().mute);
  EXPECT_TRUE(sound->main_audio().mute);
}

TEST_F(SoundManagerTest, EveryPressClicksOnceUntilItIsReleased) {
  using Kind = engine::InputEvent::Kind;
  // One frame follows each event, so two presses never fall into the same frame.
  auto press = [&](Kind kind) {
    sound->OnInput(Event(kind));
    Frames(1);
  };
  press(Kind::PointerDown);
  Frames();  // the click clip loads
  // A second press without a release in between makes no sound; the one recorded click belongs to
  // the first press.
  press(Kind::PointerDown);
  EXPECT_EQ(Calls("playEffect"), (std::vector<std::string>{"playEffect audio/a414"}));
  press(Kind::PointerUp);
  press(Kind::PointerDown);
  // The release arms the click again, so the next press adds the second effect.
  EXPECT_EQ(Calls("playEffect").size(), 2u);
}

TEST_F(SoundManagerTest, TheBackKeyAsksBeforeQuittingOnlyAfterLogin) {
  int status = 2;
  std::vector<std::string> asked;
  // The status is read when the key arrives, not when the function is set, so changing the
  // variable later takes effect.
  sound->SetLoginStatus([&] { return status; });
  sound->SetExitDialog([&](const std::string& text) { asked.push_back(text); });
  sound->OnInput(Event(engine::InputEvent::Kind::Back));
  Frames(1);
  // At status 2 the back key opens no dialog; at 3 it asks exactly once.
  EXPECT_TRUE(asked.empty());
  status = 3;
  sound->OnInput(Event(engine::InputEvent::Kind::Back));
  Frames(1);
  EXPECT_EQ(asked, (std::vector<std::string>{"Are you sure you want to exit !"}));
}

}  // namespace
}  // namespace bingo::host::testing

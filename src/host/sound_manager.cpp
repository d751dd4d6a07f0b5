/*
 * Plays sounds by name and keeps each loaded clip in a map, so a name is fetched through the
 * resource manager only while it is not yet held. Effects and loops share one path: a play call
 * checks the device flag and the player's setting, LoadAudioClip finds or fetches the clip, Add
 * registers it with the audio engine, and a callback starts it by its clip name. The two
 * AudioSource records mirror what the engine was last told. OnInput only sets flags, which update
 * acts on and clears once a frame. From awake to onDestroy a settings listener keeps the mutes in
 * step with the music setting.
 */
#include "host/sound_manager.h"

#include <algorithm>
#include <cstdint>

#include "data/game_data.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "host/app_const.h"
#include "host/app_facade.h"
#include "host/resource_manager.h"
#include "foundation/sound_res_name.h"

namespace bingo::host {

namespace {

// One flag for the whole process. It is read when a sound is asked for, so clearing it does not
// stop a sound that is already playing.
bool hasAudio = true;

// Reads four bytes, lowest first, by starting at the highest: 10 27 00 00 gives 0x2710, or 10000.
// The caller must make sure that `at + 3` lies inside the string.
std::uint32_t little32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

// Walks the chunks from offset 12 and answers at the first "data" chunk, so "fmt " has to come
// before it. With a byte rate of 44100, 88200 sample bytes give 2 seconds.
float AudioClip::length() const {
  // RIFF/WAVE: the "fmt " chunk gives the byte rate, the "data" chunk the sample bytes.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return 0.0f;
  std::uint32_t byteRate = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    // Held in 64 bits, so that a size near 4294967295 does not wrap when the header and pad byte
    // are added below.
    const std::uint64_t size = little32(bytes, at + 4);
    if (id == "fmt " && at + 16 <= bytes.size() && size >= 12) byteRate = little32(bytes, at + 16);
    if (id == "data") {
      // A cut-off file counts only the bytes it holds: a chunk that claims 1000 bytes with 400
      // present counts as 400.
      const std::uint64_t held = std::min<std::uint64_t>(size, bytes.size() - at - 8);
      return byteRate ? static_cast<float>(static_cast<double>(held) / byteRate) : 0.0f;
    }
    // Chunk bodies are padded to an even length, so a size of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return 0.0f;
}

SoundManager* SoundManager::Instance() {
  return AppFacade::Instance().GetManager<SoundManager>(ManagerName::Sound);
}

void SoundManager::SetHasAudio(bool value) {
  hasAudio = value;
}

bool SoundManager::HasAudio() const {
  return hasAudio;
}

bool SoundManager::CanPlayMusic() const {
  return data::GameData::Sound();
}

bool SoundManager::CanPlaySfx() const {
  return data::GameData::SFX();
}

std::shared_ptr<const AudioClip> SoundManager::Get(const std::string& key) const {
  auto it = sounds.find(key);
  return it == sounds.end() ? nullptr : it->second;
}

// The first clip stored under a key stays. It is registered with the engine before it is stored,
// so a clip found by Get can be played by its name at once.
void SoundManager::Add(const std::string& key, std::shared_ptr<const AudioClip> value) {
  if (!value || sounds.contains(key)) return;
  engine::Audio::current().addClip(value->name, value->bytes);
  sounds.emplace(key, std::move(value));
}

// A held clip is answered before this returns. The callback is not run when there is no resource
// manager or the bundle lacks the clip.
void SoundManager::LoadAudioClip(const std::string& path,
                                 std::function<void(std::shared_ptr<const AudioClip>)> callbak) {
  if (auto cached = Get(path)) {
    if (callbak) callbak(cached);
    return;
  }
  host::ResourceManager* resources = ResManager();
  if (!resources) return;
  engine::WeakRef<SoundManager> self(this);
  resources->LoadAudioClip(foundation::SoundResName::abName, path, [self, path, callbak](const AssetList& assets) {
    SoundManager* manager = self.get();
    // The callbacks from PlaySfxCall and PlayLoop point into the manager, so they must not run
    // once it is gone.
    if (!manager) return;
    if (assets.empty() || !assets.front() || assets.front()->type != AssetType::AudioClip) {
      engine::logLine(engine::LogLevel::Warning, "sound '" + path + "' is not in the sound bundle");
      return;
    }
    auto clip = std::make_shared<AudioClip>(
        AudioClip{foundation::SoundResName::abName + std::string("/") + path, assets.front()->bytes});
    manager->Add(path, clip);
    // Hands out the stored clip, not the one just built: when two loads of one path overlap, the
    // second Add is ignored and both callers get the first clip.
    if (callbak) callbak(manager->Get(path));
  });
}

void SoundManager::Play(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip) return;
  engine::Audio::current().playEffect(clip->name);
  CheckBGMMusic();
}

void SoundManager::PlaySfx(const std::string& name) {
  PlaySfxCall(name, nullptr);
}

// `Func` gets the clip's length in seconds after the effect has started. It is not called when
// effects are off or the clip cannot be loaded.
void SoundManager::PlaySfxCall(const std::string& name, std::function<void(float)> Func) {
  if (!HasAudio() || !CanPlaySfx()) return;
  LoadAudioClip(name, [this, Func](std::shared_ptr<const AudioClip> clip) {
    Play(clip);
    if (Func) Func(clip->length());
  });
}

void SoundManager::PlayMusic(const std::string& name) {
  PlayLoop(Track::Music, name);
}

void SoundManager::PlayBacksound(const std::string& name) {
  PlayLoop(Track::Background, name);
}

void SoundManager::PlayLoop(Track track, const std::string& name) {
  if (!HasAudio() || !CanPlayMusic()) return;
  AudioSource& source = track == Track::Music ? music_audio_ : main_audio_;
  auto start = [track, &source](const std::shared_ptr<const AudioClip>& clip) {
    source.loop = true;
    source.clip = clip;
    source.volume = 1.0f;
    source.isPlaying = true;
    engine::Audio& audio = engine::Audio::current();
    if (track == Track::Music) {
      audio.setMusicVolume(1.0f);
      audio.playMusic(clip->name, true);
    } else {
      audio.playBackground(clip->name);
    }
  };
  // Clip names carry the bundle prefix, so "a414" is compared as "audio/a414". A track that is
  // already playing is left alone rather than restarted; a stopped one starts again from the clip
  // it still holds.
  if (source.clip && source.clip->name == foundation::SoundResName::abName + std::string("/") + name) {
    if (!source.isPlaying) start(source.clip);
    return;
  }
  LoadAudioClip(name, start);
}

void SoundManager::StopMuisc() {
  music_audio_.isPlaying = false;
  engine::Audio::current().stopMusic();
}

void SoundManager::SetBGMPitch(float factor) {
  main_audio_.pitch = factor;
  engine::Audio::current().setBackgroundPitch(factor);
}

void SoundManager::ApplyMute(AudioSource& source, Track track, bool mute) {
  source.mute = mute;
  if (track == Track::Music)
    engine::Audio::current().setMusicMute(mute);
  else
    engine::Audio::current().setBackgroundMute(mute);
}

// Without a background clip this returns before touching either track; CheckBGMMusic, run after
// each effect, sets both mutes without that condition.
void SoundManager::SetAudioMute() {
  if (!main_audio_.clip) return;
  const bool mute = !CanPlayMusic();
  ApplyMute(main_audio_, Track::Background, mute);
  ApplyMute(music_audio_, Track::Music, mute);
}

void SoundManager::CheckBGMMusic() {
  const bool mute = !CanPlayMusic();
  if (music_audio_.volume < 1.0f) {
    music_audio_.volume = 1.0f;
    engine::Audio::current().setMusicVolume(1.0f);
  }
  main_audio_.volume = std::max(main_audio_.volume, 1.0f);
  ApplyMute(main_audio_, Track::Background, mute);
  ApplyMute(music_audio_, Track::Music, mute);
}

void SoundManager::OnInput(const engine::InputEvent& event) {
  using Kind = engine::InputEvent::Kind;
  if (event.kind == Kind::PointerDown && event.pointerId == 0) pressed_ = true;
  if (event.kind == Kind::PointerUp && event.pointerId == 0) released_ = true;
  if (event.kind == Kind::Back) backReleased_ = true;
}

void SoundManager::update() {
  // `isPlaySfx` stays set until the release, so a held finger clicks once. The press is handled
  // before the release, so a tap that begins and ends within one frame still clicks and leaves the
  // next press free to click.
  if (pressed_ && !isPlaySfx) {
    PlaySfx(foundation::SoundResName::BtnClick);
    isPlaySfx = true;
  }
  if (released_) isPlaySfx = false;
  // A status of 3 asks, a status of 2 does not. A back key that does not qualify is dropped with
  // the other flags below, not kept for a later frame.
  if (backReleased_ && loginStatus_ && loginStatus_() > 2 && exitDialog_) exitDialog_(kExitQuestion);
  pressed_ = released_ = backReleased_ = false;
}

void SoundManager::awake() {
  // The listener is held outside the manager, hence the weak reference.
  data::GameData::SetSoundListener([self = engine::WeakRef<SoundManager>(this)] {
    if (SoundManager* manager = self.get()) manager->SetAudioMute();
  });
}

void SoundManager::onDestroy() {
  data::GameData::SetSoundListener(nullptr);
}

}  // namespace bingo::host

/*
 * Plays the client's sounds through SDL2_mixer. A clip name is looked up first among the clips
 * held in memory and then as a file under the content folder. Music is a single stream that is
 * replaced on each play, while effects and the background loop share one cache of decoded chunks.
 * The background loop owns channel 0, so effects can be muted or stopped without touching it.
 */
#include "engine/sdl/mixer_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace bingo::engine::sdl {

std::unique_ptr<MixerAudio> MixerAudio::open(std::filesystem::path contentFolder, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // The message is fetched before the shutdown calls, which undo the earlier start steps in
    // reverse order.
    error = std::string("no audio device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(16);
  // Channel 0 is kept for the background loop; effects take the others.
  Mix_ReserveChannels(1);
  return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(contentFolder)));
}

std::unique_ptr<Audio> MixerAudio::openOrRecord(std::filesystem::path contentFolder) {
  std::string error;
  if (auto mixer = open(std::move(contentFolder), error)) return mixer;
  logLine(LogLevel::Info, "audio: " + error + "; sounds are recorded, not played");
  return std::make_unique<RecordingAudio>();
}

MixerAudio::~MixerAudio() {
  // Playback stops before anything is freed, and music and chunks are freed while the mixer is
  // still open. The bytes in memoryClips_ outlast this body, as members are destroyed after it.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [name, chunk] : effects_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Gives an empty path for a refused name: an empty one, an absolute one, or one with ".." as a
// whole part. "a/../b" is refused, but "a..b" is accepted.
std::filesystem::path MixerAudio::resolve(std::string_view clip) const {
  std::filesystem::path relative(clip);
  if (clip.empty() || relative.is_absolute()) return {};
  for (const auto& part : relative)
    if (part == "..") return {};
  return folder_ / relative;
}

void MixerAudio::complain(const std::string& what) {
  // Looking up a new message inserts it as false, so the first call falls through to the log. The
  // whole text is the key, so the same clip failing for another reason is logged again.
  if (complained_[what]) return;
  complained_[what] = true;
  logLine(LogLevel::Warning, "audio: " + what);
}

void MixerAudio::playMusic(std::string_view clip, bool loop) {
  std::filesystem::path file = resolve(clip);
  // A clip in memory may have a name that would be refused as a path. A refused name returns
  // before the halt, leaving the current music playing.
  if (file.empty() && !memoryClips_.contains(clip))
    return complain("music name refused: '" + std::string(clip) + "'");
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  auto held = memoryClips_.find(clip);
  // The stream reads the held bytes in place without copying them, so they must stay in
  // memoryClips_ while the music exists. The final 1 makes the mixer close the SDL_RWops itself.
  music_ =
      held != memoryClips_.end()
          ? Mix_LoadMUS_RW(SDL_RWFromConstMem(held->second.data(), static_cast<int>(held->second.size())), 1)
          : Mix_LoadMUS(file.string().c_str());
  // The former music is already freed by now, so a failed load leaves silence and a null music_.
  if (!music_) return complain("music '" + std::string(clip) + "' cannot be played (" + Mix_GetError() + ")");
  applyMusicVolume();
  Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::stopMusic() {
  Mix_HaltMusic();
}

void MixerAudio::setMusicVolume(float volume) {
  // A NaN would pass through clamp unchanged, so volumes that are not finite become 0.
  musicVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  applyMusicVolume();
}

void MixerAudio::setMusicPitch(float pitch) {
  // The mixer streams music at its own rate; only the normal pitch can be honoured.
  if (pitch != 1.0f) complain("music pitch other than 1 is not supported by the mixer; playing at 1");
}

void MixerAudio::setMusicMute(bool mute) {
  musicMute_ = mute;
  applyMusicVolume();
}

void MixerAudio::applyMusicVolume() {
  // The stored volume survives muting. It is scaled to the mixer's whole steps: 0.5 of 128 gives
  // 64.
  Mix_VolumeMusic(musicMute_ ? 0 : static_cast<int>(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
}

// A failed load is cached as null as well, so a bad clip is not read again at each play; addClip
// clears such an entry.
Mix_Chunk* MixerAudio::chunk(std::string_view clip) {
  auto it = effects_.find(clip);
  if (it == effects_.end()) {
    Mix_Chunk* loaded = nullptr;
    if (auto held = memoryClips_.find(clip); held != memoryClips_.end()) {
      loaded =
          Mix_LoadWAV_RW(SDL_RWFromConstMem(held->second.data(), static_cast<int>(held->second.size())), 1);
    } else if (std::filesystem::path file = resolve(clip); !file.empty()) {
      loaded = Mix_LoadWAV(file.string().c_str());
    }
    if (!loaded) complain("clip '" + std::string(clip) + "' cannot be played");
    it = effects_.emplace(std::string(clip), loaded).first;
  }
  return it->second;
}

void MixerAudio::playEffect(std::string_view clip) {
  if (effectsMute_) return;
  // Channel -1 means the first free unreserved channel; when all are busy, the effect is not
  // played.
  if (Mix_Chunk* c = chunk(clip)) Mix_PlayChannel(-1, c, 0);
}

void MixerAudio::playBackground(std::string_view clip) {
  // Halting comes first, so the old loop ends even if the new clip cannot be loaded.
  Mix_HaltChannel(0);
  if (Mix_Chunk* c = chunk(clip)) {
    Mix_Volume(0, backgroundMute_ ? 0 : MIX_MAX_VOLUME);
    Mix_PlayChannel(0, c, -1);
  }
}

void MixerAudio::stopBackground() {
  Mix_HaltChannel(0);
}

void MixerAudio::setBackgroundMute(bool mute) {
  backgroundMute_ = mute;
  Mix_Volume(0, mute ? 0 : MIX_MAX_VOLUME);
}

void MixerAudio::setBackgroundPitch(float pitch) {
  if (pitch != 1.0f) complain("background pitch other than 1 is not supported by the mixer; playing at 1");
}

void MixerAudio::addClip(std::string_view clip, std::string bytes) {
  // The first bytes stay: streaming music may still read them.
  if (memoryClips_.contains(clip)) return;
  // Drops the chunk cached under this name, or its remembered failure, so the next play decodes
  // the new bytes.
  if (auto it = effects_.find(clip); it != effects_.end()) {
    if (it->second) Mix_FreeChunk(it->second);
    effects_.erase(it);
  }
  memoryClips_.emplace(std::string(clip), std::move(bytes));
}

int MixerAudio::playingEffects() const {
  return Mix_Playing(-1);
}

void MixerAudio::setEffectsMute(bool mute) {
  effectsMute_ = mute;
  if (!mute) return;
  // Starts at 1 to spare the background loop. Mix_AllocateChannels(-1) changes nothing and returns
  // the current number of channels.
  for (int channel = 1; channel < Mix_AllocateChannels(-1); ++channel) Mix_HaltChannel(channel);
}

}  // namespace bingo::engine::sdl

#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace bingo::engine::sdl {

// Audio through SDL2_mixer: music streamed from its file and looped, effects decoded once and
// kept by clip; WAV and OGG. Clip names are paths under the content folder; a name that leaves
// it, or a file that cannot be played, is logged once and skipped.
class MixerAudio final : public Audio {
 public:
  // Null, with the reason in `error`, when there is no audio device.
  static std::unique_ptr<MixerAudio> open(std::filesystem::path contentFolder, std::string& error);
  // The mixer when a device exists, else the recording backend, with one log line.
  static std::unique_ptr<Audio> openOrRecord(std::filesystem::path contentFolder);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void playMusic(std::string_view clip, bool loop) override;
  void stopMusic() override;
  void setMusicVolume(float volume) override;
  void setMusicPitch(float pitch) override;
  void setMusicMute(bool mute) override;
  void playEffect(std::string_view clip) override;
  void setEffectsMute(bool mute) override;
  void playBackground(std::string_view clip) override;
  void stopBackground() override;
  void setBackgroundMute(bool mute) override;
  void setBackgroundPitch(float pitch) override;
  void addClip(std::string_view clip, std::string bytes) override;
  // Effects sounding now.
  int playingEffects() const;

 private:
  explicit MixerAudio(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::filesystem::path resolve(std::string_view clip) const;
  void applyMusicVolume();
  void complain(const std::string& what);
  Mix_Chunk* chunk(std::string_view clip);

  std::filesystem::path folder_;
  Mix_Music* music_ = nullptr;
  std::map<std::string, Mix_Chunk*, std::less<>> effects_;
  std::map<std::string, bool, std::less<>> complained_;
  std::map<std::string, std::string, std::less<>> memoryClips_;
  bool backgroundMute_ = false;
  float musicVolume_ = 1.0f;
  bool musicMute_ = false;
  bool effectsMute_ = false;
};

}  // namespace bingo::engine::sdl

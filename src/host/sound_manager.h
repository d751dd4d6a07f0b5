#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/input_event.h"
#include "host/manager.h"

namespace bingo::host {

// A sound clip from the sound bundle: its name and encoded bytes.
struct AudioClip {
  std::string name;
  std::string bytes;
  // Seconds, read from a WAV header; 0 when the length cannot be read from the bytes.
  float length() const;
};

// One looping track the manager drives (the music or the background sound), as last set.
struct AudioSource {
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool mute = false;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool isPlaying = false;
};

// Plays the app's sounds by name from the sound bundle: effects, one looping music track and
// one looping background sound, honouring the player's music and effects settings. Every press
// on the screen clicks once; the back key asks before it quits once the player is logged in.
class SoundManager final : public Manager {
 public:
  static SoundManager* Instance();
  // Devices without audio play nothing.
  static void SetHasAudio(bool hasAudio);

  void PlaySfx(const std::string& name);
  void PlaySfxCall(const std::string& name, std::function<void(float)> Func);
  void PlayMusic(const std::string& name);
  void PlayBacksound(const std::string& name);
  void StopMuisc();
  void SetBGMPitch(float factor);
  void SetAudioMute();
  bool CanPlayMusic() const;
  bool CanPlaySfx() const;
  void LoadAudioClip(const std::string& path, std::function<void(std::shared_ptr<const AudioClip>)> callbak);
  std::shared_ptr<const AudioClip> Get(const std::string& key) const;
  void Add(const std::string& key, std::shared_ptr<const AudioClip> value);
  void Play(const std::shared_ptr<const AudioClip>& clip);
  void CheckBGMMusic();

  // The frame's raw input, as the input handler receives it.
  void OnInput(const engine::InputEvent& event);
  // The login status above which the back key offers to quit, and the dialog that asks.
  void SetLoginStatus(std::function<int()> status) { loginStatus_ = std::move(status); }
  void SetExitDialog(std::function<void(const std::string& text)> open) { exitDialog_ = std::move(open); }
  static constexpr const char* kExitQuestion = "Are you sure you want to exit !";

  const AudioSource& main_audio() const { return main_audio_; }
  const AudioSource& music_audio() const { return music_audio_; }

 protected:
  void awake() override;
  void onDestroy() override;
  void update() override;

 private:
  enum class Track { Music, Background };
  void PlayLoop(Track track, const std::string& name);
  void ApplyMute(AudioSource& source, Track track, bool mute);
  bool HasAudio() const;

  std::map<std::string, std::shared_ptr<const AudioClip>> sounds;
  AudioSource main_audio_;
  AudioSource music_audio_;
  bool isPlaySfx = false;
  bool pressed_ = false;
  bool released_ = false;
  bool backReleased_ = false;
  std::function<int()> loginStatus_;
  std::function<void(const std::string&)> exitDialog_;
};

}  // namespace bingo::host

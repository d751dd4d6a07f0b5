#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bingo::engine {

// Music and sound effects. Clips are named by their path under the content folder ("sounds/
// click.ogg"); music streams and loops, effects play alongside it.
class Audio {
 public:
  virtual ~Audio() = default;
  virtual void playMusic(std::string_view clip, bool loop) = 0;
  virtual void stopMusic() = 0;
  // 0 to 1.
  virtual void setMusicVolume(float volume) = 0;
  // 1 plays at the clip's own speed and pitch.
  virtual void setMusicPitch(float pitch) = 0;
  virtual void setMusicMute(bool mute) = 0;
  virtual void playEffect(std::string_view clip) = 0;
  virtual void setEffectsMute(bool mute) = 0;
  // A second looping track under the music (ambience), with its own mute and pitch.
  virtual void playBackground(std::string_view clip) = 0;
  virtual void stopBackground() = 0;
  virtual void setBackgroundMute(bool mute) = 0;
  virtual void setBackgroundPitch(float pitch) = 0;
  // A clip held in memory (taken from a bundle); later calls by this name play these bytes.
  virtual void addClip(std::string_view clip, std::string bytes) = 0;

  // The process's audio (the recording backend until one is set). The object must outlive its use.
  static Audio& current();
  static void setCurrent(Audio* audio);
};

// Plays nothing and keeps every call with its arguments ("playMusic bgm.ogg loop"), for tests
// and for machines without an audio device.
class RecordingAudio final : public Audio {
 public:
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

  const std::vector<std::string>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
};

}  // namespace bingo::engine

/*
 * Keeps the process-wide audio pointer and implements the backend that writes calls down instead
 * of playing them. Callers go through Audio::current(), which hands out the object set last or,
 * without one, a shared recorder. Each recorded call becomes one line of text, appended in call
 * order.
 */
#include "engine/audio.h"

#include <cstdio>

namespace bingo::engine {

namespace {

// Not owned: nothing here deletes it, and setting null brings the fallback back.
Audio* currentAudio = nullptr;

// %g drops trailing zeros, so 1.0f is recorded as "1" and 0.5f as "0.5".
std::string number(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

}  // namespace

Audio& Audio::current() {
  // Built on first use and kept until exit, so its recorded calls accumulate across uses.
  static RecordingAudio fallback;
  return currentAudio ? *currentAudio : fallback;
}

void Audio::setCurrent(Audio* audio) {
  currentAudio = audio;
}

void RecordingAudio::playMusic(std::string_view clip, bool loop) {
  calls_.push_back("playMusic " + std::string(clip) + (loop ? " loop" : " once"));
}
void RecordingAudio::stopMusic() {
  calls_.push_back("stopMusic");
}
void RecordingAudio::setMusicVolume(float volume) {
  calls_.push_back("setMusicVolume " + number(volume));
}
void RecordingAudio::setMusicPitch(float pitch) {
  calls_.push_back("setMusicPitch " + number(pitch));
}
void RecordingAudio::setMusicMute(bool mute) {
  calls_.push_back(std::string("setMusicMute ") + (mute ? "on" : "off"));
}
void RecordingAudio::playEffect(std::string_view clip) {
  calls_.push_back("playEffect " + std::string(clip));
}
void RecordingAudio::setEffectsMute(bool mute) {
  calls_.push_back(std::string("setEffectsMute ") + (mute ? "on" : "off"));
}

void RecordingAudio::playBackground(std::string_view clip) {
  calls_.push_back("playBackground " + std::string(clip));
}
void RecordingAudio::stopBackground() {
  calls_.push_back("stopBackground");
}
void RecordingAudio::setBackgroundMute(bool mute) {
  calls_.push_back(std::string("setBackgroundMute ") + (mute ? "on" : "off"));
}
void RecordingAudio::setBackgroundPitch(float pitch) {
  calls_.push_back("setBackgroundPitch " + number(pitch));
}
void RecordingAudio::addClip(std::string_view clip, std::string bytes) {
  // Records the byte count, not the bytes: a 3-byte clip "a.ogg" gives "addClip a.ogg 3".
  calls_.push_back("addClip " + std::string(clip) + " " + std::to_string(bytes.size()));
}

}  // namespace bingo::engine

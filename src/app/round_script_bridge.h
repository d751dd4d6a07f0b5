/*
 * Forwards each question and panel request of a round to a script contract held by value, adding
 * no rules and keeping no answers itself.
 */
#pragma once

#include "host/script_layer.h"
#include "round/round_ports.h"

namespace bingo::app {

// The round's questions and panels, answered by the script layer's functions.
class RoundScriptBridge final : public round::RoundScripts {
 public:
  // The pointer goes straight into the contract; this class does not delete it, so the layer's
  // lifetime is managed elsewhere.
  explicit RoundScriptBridge(host::ScriptLayer* layer) : contract_(layer) {}

  bool IsBCGroup(std::string_view key) override { return contract_.IsBCGroup(key); }
  bool IsIgnoreUsedNumber() override { return contract_.IsIgnoreUsedNumber(); }
  int PlayerGameEndCount() override { return contract_.PlayerGameEndCount(); }
  void OpenPausePanel(int secondsLeft) override { contract_.OpenPausePanel(secondsLeft); }
  void OpenHowToPlayInGame(int secondsLeft) override { contract_.OpenHowToPlayInGame(secondsLeft); }
  void OpenScorePanel(std::string_view resultJson) override { contract_.OpenScorePanel(resultJson); }

 private:
  host::ScriptContract contract_;
};

}  // namespace bingo::app

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene_object.h"
#include "host/lua_function.h"
#include "round/bingo_const.h"

namespace bingo::ui {

// The global functions the scripts call for what is not a manager's: dialogs and tips, the
// entry into a round, small screen utilities, red points, reward flights, the web view,
// sharing, H5 games, the support chat and the outside backends; and the app-wide reactions to
// connection trouble. Most of them pass their arguments on to the part that does the work.
class GameGlobleExtansion {
 public:
  // The round controller as the façade reaches it; the app gives the one it runs.
  class RoundPort {
   public:
    virtual ~RoundPort() = default;
    // The round controller's state; none while the app has no controller.
    virtual std::optional<round::BingoGameStatus> Status() = 0;
    virtual void Pause() = 0;
    virtual void ResumeGame() = 0;
    virtual void GameEndNow() = 0;
    // Sets up a round from its six entry texts, shows the round screen and starts it. An error
    // text (nothing started) when the texts cannot be used.
    virtual std::string StartGame(std::string_view gameCfg, std::string_view queue, std::string_view chessboard,
                                  std::string_view skill, std::string_view memory_skill,
                                  std::string_view room_extra_cfg) = 0;
    virtual std::string StartTutorial(std::string_view gameCfg, std::function<void()> done) = 0;
    virtual std::string StartTimelinePlayer(std::string_view gameCfg, std::string_view queue,
                                            std::string_view chessboard, std::string_view skill,
                                            std::string_view memory_skill, std::string_view oprations) = 0;
  };
  static void SetRoundPort(RoundPort* port);

  static constexpr float kDebugTipSeconds = 10.0f;
  static constexpr float kRowGap = 0.2f;
  static constexpr float kRowSlide = 0.5f;
  static constexpr float kRowSlideStep = 0.05f;
  // The shortest row slide, however many rows there are.
  static constexpr float kRowSlideMin = 0.1f;
  static constexpr float kRowStartX = 1080.0f;
  static constexpr const char* kRedpointNotification = "RedpointChangeNumber";

  // Connection reactions.
  static void LostConnect();
  static void Preserve();
  static void ReLogin();

  // Tips and dialogs.
  static void ShowTips(std::string_view content, float delay);
  static void ShowDebugTips(std::string_view content);
  static void ShowDialog(std::string_view title, std::string_view des, std::string_view btn, host::LuaFunction onOK,
                         host::LuaFunction onClose);
  static void ShowDialog(std::string_view title, std::string_view des, host::LuaFunction onOK,
                         host::LuaFunction onClose);
  static void ShowDialog(std::string_view title, std::string_view des, host::LuaFunction onOK);
  static void ShowDialogNotClose(std::string_view title, std::string_view des, std::string_view btn,
                                 host::LuaFunction onOK, host::LuaFunction onClose);
  static bool HasDialog();
  static void SetEffectBalanceValue();

  // The round entry. The texts that cannot start a round give their error (logged too).
  static std::string InitGame(std::string_view gameCfg, std::string_view queue, std::string_view chessboard,
                              std::string_view skill, std::string_view memory_skill,
                              std::string_view room_extra_cfg);
  static std::string InitTutorial(std::string_view gameCfg, std::function<void()> tutorialCallback);
  static std::string InitTimelinePlayer(std::string_view gameCfg, std::string_view queue,
                                        std::string_view chessboard, std::string_view skill,
                                        std::string_view memory_skill, std::string_view oprations);
  static void ResumeGame();
  static void GameEndNow();

  // Screen utilities. Objects are the scripts' (checked by the bindings).
  static bool IsNull(const engine::SceneObject* obj) { return obj == nullptr; }
  static void DropdownAddOption(engine::SceneObject* dropdown, std::string_view hyperStr);
  static void DropdownAddOptionList(engine::SceneObject* dropdown, std::string_view list);
  static void ClearTransform(engine::SceneObject& trans);
  static void ShowListEnterAnimation(engine::SceneObject& trans);
  // The seconds row i slides for.
  static float RowSlideSeconds(int row);
  static void AddRedpoint(engine::SceneObject* obj, std::string_view path);
  static void RemoveRedpoint(engine::SceneObject& obj);
  static void UpdateRedpoint(std::string_view msg);

  // Reward flights on the effect overlay.
  static void PlayCoinFlyEffect(engine::SceneObject* beginTran, engine::SceneObject* endedTran,
                                engine::SceneObject* sprite, std::function<void()> func);
  static void PlayBallFlyEffect(engine::SceneObject* beginTran, engine::SceneObject* endedTran, int number);
  static void PlayRewardListFlyEffect(std::string_view json, engine::SceneObject* begin, engine::SceneObject* ended,
                                      std::function<void()> func);

  // The web view. Texts the view cannot take are refused with a log line (false).
  static bool ShowWebView(std::string_view webviewparams, std::function<void(const std::string&)> closedCallback,
                          std::function<void(const std::string&)> changedCallback);
  static void CloseWebView();
  static bool EvaluateJavaScript(std::string_view js);
  static void OpenSafariURL(std::string_view url);

  // Sharing.
  static void ShareTo(int type, std::string_view content);
  static void SetPasteBoard(std::string_view content);

  // The outside backends.
  static void SendGameEvent(std::string_view room_param);
  static void SendPurchaseWorth(std::string_view id, std::string_view name, std::string_view type,
                                std::string_view revenue);
  static void RequestChargeCenterPayment(std::string_view strDetails,
                                         std::function<void(int, const std::string&)> luaCallback);
  static void RequestSupportCenterKycToken(std::string_view userid, std::string_view levelname,
                                           std::function<void(const std::string&)> luaCallback);
  static void RequestSupportCenterAgeCheck(std::string_view creditcardnumber, std::string_view creaditcardexpirydate,
                                           std::string_view email, std::string_view countrycode,
                                           std::function<void(const std::string&)> luaCallback);

  // H5 games and the support chat.
  static bool OpenHFiveGame(int type, std::string_view jsonData);
  static void SupportChatBeginInit();
  static void ShowFAQSections();

  // Kept for the scripts; they do nothing and call nothing back.
  static void PlayAnim_EnterScenePre() {}
  static void PlayAnim_EnterScene(const host::LuaFunction&) {}
  static void PlayAnim_EnterGame(const host::LuaFunction&) {}
  static void ChangeToPanel(int) {}
};

}  // namespace bingo::ui

-- The game module: start of the scripts and the answers the compiled client asks for.
Game = {}

require("Logic/LuaLanguageManager")
require("Logic/LuaABManager")
require("Logic/LuaFunnelManager")
require("Logic/LuaRedPointManager")
require("Logic/HttpApi")
require("Logic/HttpLogin")
require("Logic/HttpServerData")
require("Panels/ScorePanel")
require("Panels/PausePanel")
require("Panels/HowToPlayPanel")
require("Panels/WaitingPanel")
require("Panels/LobbyPanel")
require("Panels/BingoSlotsPanel")
require("Panels/InvitePanel")
require("Panels/NewsPanel")
require("Panels/UserEditPanel")
require("Panels/DepositPanel")
require("Panels/UIBalance")
require("Panels/SpriteManagerPanel")

Game.started = false

function Game.OnInitOK()
  Game.started = true
  Util.Log("Game.OnInitOK: " .. LuaLanguageManager.GetString("loading_done"))
  -- The bar runs to its end, then the login starts (HttpLogin).
  if LoadPanel and HttpLogin.Online() then LoadPanel.ChangeProgress(1, "", true) end
end

-- The round the stand-in hands out with its hot update, until the lobby's own rounds come from
-- the server: started once, resumed after a reconnect.
Game.roundStarted = false
function Game.OnLoginDone()
  if Game.roundStarted then
    GameGlobleExtansion.ResumeGame()
    return
  end
  local text = Util.GetFileText(Util.DataPath .. "Json/sample_round.json")
  local round = text ~= "" and json.decode(text) or nil
  if type(round) ~= "table" then
    GameGlobleExtansion.ShowTips("No round from the server yet", 3)
    return
  end
  local ok, why = GameGlobleExtansion.InitGame(round.gameCfg, round.queue, round.chessboard, round.skill,
    round.memory_skill, round.room_extra_cfg or "")
  Game.roundStarted = ok
  if not ok then GameGlobleExtansion.ShowDialog("Round", "The round cannot start: " .. tostring(why), nil) end
end

-- Finished rounds, as decimal text.
function Game.PlayerGameEndCount()
  return tostring(Preferences.GetInt(Define.PrefGameEndCount, 0))
end

function Game.AddFinishedRound()
  Preferences.SetInt(Define.PrefGameEndCount, Preferences.GetInt(Define.PrefGameEndCount, 0) + 1)
end

-- Numbers already daubed are called again unless the player is in the group that skips them.
function Game.IsIgnoreUsedNumber()
  return LuaABManager.IsGroup("ignore_used_number", "B")
end

Game.newsEvents = {}
function Game.NewsSendEvents(text)
  table.insert(Game.newsEvents, text)
end

-- Support chat is not offered by these scripts: an empty answer.
function Game.GetSupportChatParams(_)
  return ""
end

return Game

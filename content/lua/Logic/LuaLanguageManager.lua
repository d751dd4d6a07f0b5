-- Language texts by id.
LuaLanguageManager = {}

local texts = {
  en = {
    loading_done = "Ready",
    dialog_title_timesup = "Time's up",
    dialog_des_timesup = "The round is over.",
    pause_title = "Paused",
    pause_time_left = "Time left {0}",
    score_title = "Your score",
    score_total = "Total {0}",
    btn_continue = "Continue",
  },
}

function LuaLanguageManager.Language()
  local language = Preferences.GetString(Define.PrefLanguage, "en")
  if texts[language] == nil then language = "en" end
  return language
end

-- The text of an id; nothing for an unknown id (the client then shows the id).
function LuaLanguageManager.GetString(id)
  return texts[LuaLanguageManager.Language()][id]
end

return LuaLanguageManager

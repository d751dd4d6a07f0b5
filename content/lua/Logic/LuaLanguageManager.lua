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
    key_skill_name_1 = "Score x",
    key_skill_name_2 = "Pick",
    key_skill_name_3 = "Memory",
    key_skill_name_4 = "Speed",
    key_skill_name_5 = "+Time",
    key_skill_1 = "Every score counts {0} times for a while.",
    key_skill_2 = "Daub any {0} numbers of your choice.",
    key_skill_3 = "Pick {0} of {1} numbers still to come, then daub them.",
    key_skill_4 = "Balls come {0} times faster for a while.",
    key_skill_5 = "Adds {0} seconds to the clock.",
    key_guide_called_number = "This number was called and is still waiting: daub it! ({0})",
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

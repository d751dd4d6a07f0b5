-- Red-point counts by key path ("menu/faq").
LuaRedPointManager = { counts = {} }

function LuaRedPointManager.SetMenuFaqBtnCount(count)
  LuaRedPointManager.counts["menu/faq"] = tonumber(count) or 0
end

function LuaRedPointManager.GetRedPointNumber(keyPath)
  return tostring(LuaRedPointManager.counts[keyPath] or 0)
end

return LuaRedPointManager

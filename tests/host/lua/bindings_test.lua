-- The bound classes as the scripts use them.
local check = require("check")
local eq, fails = check.eq, check.fails

-- Util
eq(Util.Md5("abc"), "900150983cd24fb0d6963f7d28e17f72", "Util.Md5")
eq(Util.Float(2.125), 2.12, "Util.Float tie down")
eq(Util.Float(2.375), 2.38, "Util.Float tie up")
eq(Util.Float("1.005"), 1.0, "Util.Float of a text")
eq(Util.Uid("guest_10_77"), "77", "Util.Uid")
eq(Util.Uid("77"), "77", "Util.Uid without underscore")
eq(Util.Int(2.5), 2, "Util.Int ties to even")
eq(Util.Int("41"), 41, "Util.Int of a text")
eq(Util.Long(2 ^ 40), 2 ^ 40, "Util.Long")
for _ = 1, 50 do
  local r = Util.Random(1, 3)
  assert(r == 1 or r == 2, "Util.Random whole bounds: " .. r)
  local x = Util.Random(0.5, 0.75)
  assert(x >= 0.5 and x <= 0.75, "Util.Random real bounds: " .. x)
end
eq(Util.DataPath:sub(-#"vesper_framework/"), "vesper_framework/", "Util.DataPath")
eq(Util.AppContentPath:sub(-#"StreamingAssets/"), "StreamingAssets/", "Util.AppContentPath")
-- The desktop has no network state to report: the answer is a fixed true. What the binding must
-- give is that answer as a boolean property, not a function or nil.
eq(type(Util.NetAvailable), "boolean", "Util.NetAvailable is a boolean property")
-- Files of known content against the published MD5 test values (RFC 1321), and a file of a
-- million bytes, longer than any one read.
local function md5OfFile(name, bytes)
  local path = Util.DataPath .. name
  local f = assert(io.open(path, "wb"))
  f:write(bytes)
  f:close()
  return Util.Md5file(path)
end
eq(md5OfFile("md5_empty.txt", ""), "d41d8cd98f00b204e9800998ecf8427e", "Util.Md5file of an empty file")
eq(md5OfFile("md5_abc.txt", "abc"), "900150983cd24fb0d6963f7d28e17f72", "Util.Md5file of abc")
eq(md5OfFile("md5_digest.txt", "message digest"), "f96b697d7cb7938d525a2f31aaf161d0", "Util.Md5file of a phrase")
eq(md5OfFile("md5_alphabet.txt", "abcdefghijklmnopqrstuvwxyz"), "c3fcd3d76192e4007dfb496cca67e13b",
  "Util.Md5file of the alphabet")
eq(md5OfFile("md5_million.txt", string.rep("a", 1000000)), "7707d6ae4e027c70eea2a935c2296f21",
  "Util.Md5file of a million bytes")
eq(Util.Md5file("/nonexistent/file"), "", "Util.Md5file of a missing file")
eq(Util.GetFileText("/nonexistent/file"), nil, "Util.GetFileText of a missing file")
assert(math.abs(Util.GetTime() / 1000 - os.time()) < 5, "Util.GetTime")
eq(select("#", Util.CallFunction("Nobody", "Nothing")), 0, "Util.CallFunction of a missing function")
eq(Util.CallFunction("Game", "PlayerGameEndCount"), "0", "Util.CallFunction into the scripts")

-- Script calls queued to the main thread
local queued
Util.CallFunctionMain("LuaRedPointManager", "GetRedPointNumber", function(n) queued = n end, "menu/faq")
eq(queued, nil, "Util.CallFunctionMain does not run at once")

-- AppConst, LuaManager, GameManager, LuaHelper
eq(AppConst.GetLuaBundleMode(), true, "AppConst.GetLuaBundleMode")
eq(AppConst.ExtName, ".vbund", "AppConst.ExtName")
eq(AppConst.AppName, "Vesper_Framework", "AppConst.AppName")
eq(GameManager.initialize, true, "GameManager.initialize")
local lua = LuaManager.instance
eq(lua.object.name, "GameMain", "LuaManager on GameMain")
eq(lua:CallFunction("LuaRedPointManager.GetRedPointNumber", "x"), "0", "LuaManager:CallFunction by dotted name")
eq(LuaHelper.GetPanelManager().object, lua.object, "LuaHelper.GetPanelManager")
eq(LuaHelper.GetSoundManager() ~= nil, true, "LuaHelper.GetSoundManager")
eq(LuaHelper.GetResManager() ~= nil, true, "LuaHelper.GetResManager")
eq(LuaHelper.GetHttpApiManager(), nil, "LuaHelper.GetHttpApiManager (no game-server client yet)")
eq(LuaHelper.GetType("bingo.Util"), Util, "LuaHelper.GetType")
local bytes
LuaHelper.OnCallLuaFunc("\0\1\2", function(b) bytes = b end)
eq(bytes, "\0\1\2", "LuaHelper.OnCallLuaFunc keeps bytes")
LuaHelper.OnJsonCallFunc("{}", nil)

-- Player data, build constants, tools
GameData.Sound = false
eq(GameData.Sound, false, "GameData.Sound")
GameData.UserID = "u_1"
eq(GameData.UserID, "u_1", "GameData.UserID")
GameData.PassdayTime = 1700000000
eq(GameData.PassdayTime, 1700000000, "GameData.PassdayTime (64-bit)")
eq(type(ConstantsTool.IsDebuger), "boolean", "ConstantsTool.IsDebuger")
eq(ConstantsTool.GetVersion(), "1.1.2", "ConstantsTool.GetVersion")
eq(type(ConstantsTool.ServerURL()), "string", "ConstantsTool.ServerURL")
Preferences.SetInt("probe_int", 5)
eq(Preferences.GetInt("probe_int"), 5, "Preferences.GetInt")
eq(Preferences.GetString("probe_missing", "dft"), "dft", "Preferences.GetString default")
eq(NumberTool.IntToString(1234567), "1,234,567", "NumberTool.IntToString")
eq(QString.Format("{0}-{1}", "a", 7), "a-7", "QString.Format")
eq(QString.Concat("a", 1, true), "a1True", "QString.Concat")
eq(QString.TimeFormat_MS(75), "01:15", "QString.TimeFormat_MS")
eq(GameTool.Base64Decode(GameTool.Base64Encode("hello")), "hello", "GameTool.Base64 round trip")
eq(GameTool.Base64Decode("%%%"), nil, "GameTool.Base64Decode of bad text")
eq(GameTool.Decrypt(GameTool.Encrypt("text")), "text", "GameTool.Encrypt round trip")
eq(GameTool.IsEmail("a@b.co"), true, "GameTool.IsEmail")
local r, g, b, a = GameTool.HexColor("#ff0000")
eq(r, 1, "GameTool.HexColor red")
eq(TimeTool.GetTimestampUTC() > 1700000000, true, "TimeTool.GetTimestampUTC")

-- Engine types
local parent = SceneObject.New("probe_parent")
local child = SceneObject.New("probe_child", parent)
eq(parent.childCount, 1, "SceneObject.childCount")
eq(parent:GetChild(0), child, "SceneObject:GetChild")
eq(SceneObject.Find("probe_parent/probe_child"), child, "SceneObject.Find")
child:SetActive(false)
eq(child.activeInHierarchy, false, "SceneObject:SetActive")
Time.timeScale = 0.5
eq(Time.timeScale, 0.5, "Time.timeScale")
Time.timeScale = 1
eq(Application.targetFrameRate, 60, "Application.targetFrameRate")
eq(Screen.sleepTimeout, Screen.SystemSetting, "Screen.sleepTimeout")

-- Errors
fails(function() Util.Md5(5) end, "Util.Md5: argument 1: text expected, got number", "wrong type")
fails(function() GameData.Sound = nil end, "GameData.Sound: argument 1: boolean expected, got nil", "nil")
fails(function() LuaManager.instance:DoFile(3) end, "LuaManager.DoFile: argument 2: text expected", "method argument")
fails(function() require("pb") end, "module 'pb' is not available in this build", "pb")

SceneObject.Destroy(parent)
ScriptTask.Start(function()
  ScriptTask.NextFrame()  -- destruction happens at the end of this frame
  ScriptTask.NextFrame()
  eq(queued, "0", "Util.CallFunctionMain ran in the frame's queue step")
  fails(function() return child.name end, "object destroyed", "destroyed object")
  check.finish()
end)

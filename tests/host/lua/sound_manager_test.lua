-- The sound manager and the sound names as the scripts see them.
assert(SoundResName.BtnClick == "a414", "click sound name")
assert(SoundResName.Timer == "a403", "timer sound name")
assert(SoundResName.BallVoice(1) == "a204" and SoundResName.BallVoice(75) == "a278", "ball voices")
local sound = SoundManager.Instance
assert(sound, "no SoundManager")
assert(sound == LuaHelper.GetSoundManager(), "one manager")
assert(type(sound:CanPlayMusic()) == "boolean" and type(sound:CanPlaySfx()) == "boolean", "settings")
local ok = pcall(sound.PlaySfx, sound, 12)
assert(not ok, "a sound name must be text")
-- No clip of that name: nothing plays and the callback never comes.
local called = false
sound:PlaySfxCall("no_such_sound", function() called = true end)
ScriptTask.Start(function()
  ScriptTask.Wait(0.2)
  assert(not called, "a missing sound never calls back")
  os.exit(0)
end)

-- The probe ends with 3 when the script never calls os.exit.
ScriptTask.Start(function()
  while true do ScriptTask.NextFrame() end
end)

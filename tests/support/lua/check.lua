-- Checks shared by the Lua tests (on the probe's module path, never in the shipped bundle):
-- ok, eq and fails count and report failures; finish exits 0 when none failed, else 1.
local check = { failures = 0 }

function check.ok(holds, what)
  if not holds then
    check.failures = check.failures + 1
    io.stderr:write("FAIL " .. what .. "\n")
  end
end

function check.eq(actual, expected, what)
  if actual ~= expected then
    check.failures = check.failures + 1
    io.stderr:write(string.format("FAIL %s: expected %s, got %s\n", what, tostring(expected), tostring(actual)))
  end
end

function check.fails(f, part, what)
  local ok, err = pcall(f)
  if ok or not tostring(err):find(part, 1, true) then
    check.failures = check.failures + 1
    io.stderr:write(string.format("FAIL %s: expected an error with '%s', got %s\n", what, part, tostring(err)))
  end
end

function check.finish()
  os.exit(check.failures == 0 and 0 or 1)
end

return check

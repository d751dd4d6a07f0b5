-- Login entry points the loading overlay calls when it finishes. Until the account screens come,
-- both logins check that the game server answers, finish the loading and hand over to Game; a
-- server that stops answering afterwards brings the lost-connection dialog.
HttpLogin = { mode = nil, checks = 0 }

local kHeartbeatSeconds = 5

-- Whether the client talks to a game server (probe runs and offline starts do not).
function HttpLogin.Online()
  return HttpAPIManager ~= nil and HttpAPIManager.Instance ~= nil
end

-- One account check against the server; `done(ok)` hears whether it answered.
function HttpLogin.Check(done)
  local request = APIRequest.New("user/exist_account", "post", function(_, code)
    done(code == 200)
  end)
  request:AddDefaultParam()
  request:SetUseAuth(false)
  request:Send(5)
end

local function login(mode)
  HttpLogin.mode = mode
  if not HttpLogin.Online() then return end
  HttpLogin.Check(function(ok)
    if not ok then
      GameGlobleExtansion.LostConnect()
      return
    end
    LoadPanel.LoginFinish()
    Game.OnLoginDone()
    HttpLogin.StartHeartbeat()
  end)
end

function HttpLogin.StartHeartbeat()
  if HttpLogin.heartbeat and ScriptTask.Running(HttpLogin.heartbeat) then return end
  HttpLogin.heartbeat = ScriptTask.Start(function()
    while true do
      ScriptTask.WaitUnscaled(kHeartbeatSeconds)
      local answered = nil
      HttpLogin.Check(function(ok) answered = ok end)
      ScriptTask.WaitUntil(function() return answered ~= nil end)
      HttpLogin.checks = HttpLogin.checks + 1
      if not answered then
        GameGlobleExtansion.LostConnect()
        return
      end
    end
  end)
end

function HttpLogin.GuestLogin()
  login("guest")
end

function HttpLogin.AutoLogin()
  login("auto")
end

return HttpLogin

-- Login entry points the loading overlay calls when it finishes. Until the account screens come,
-- both log in as the device's guest, finish the loading and hand over to Game; a server that
-- stops answering afterwards brings the lost-connection dialog.
HttpLogin = { mode = nil, checks = 0 }

local kHeartbeatSeconds = 5
HttpLogin.kLoggedIn = 3
local kTimeoutSeconds = 5

-- Whether the client talks to a game server (probe runs and offline starts do not).
function HttpLogin.Online()
  return HttpAPIManager ~= nil and HttpAPIManager.Instance ~= nil
end

-- One signed request; `done(data)` gets the reply's data, or nil when the server did not answer
-- or refused (then also the reply's code, or nil).
function HttpLogin.Post(api, params, useAuth, done)
  local request = APIRequest.New(api, "post", function(_, code, text)
    local reply = code == 200 and json.decode(text) or nil
    if type(reply) ~= "table" then return done(nil, nil) end
    if reply.code ~= 0 then return done(nil, reply.code) end
    done(reply.data or {}, 0)
  end)
  request:AddDefaultParam()
  request:SetUseAuth(useAuth)
  for name, value in pairs(params) do request:AddParam(name, value) end
  request:Send(kTimeoutSeconds)
end

local function login(mode)
  HttpLogin.mode = mode
  if not HttpLogin.Online() then return end
  -- The stand-in keeps one guest per device; its token is fresh for each of its runs.
  HttpLogin.Post("user/guest_login", {}, false, function(data)
    if not data or type(data.authorization) ~= "string" then
      GameGlobleExtansion.LostConnect()
      return
    end
    GameData.PlayerAuth = data.authorization
    GameData.UserID = tostring(data.user_id or "")
    -- Logged in: from now on the back key asks before it quits.
    HttpAPIManager.Instance.status = HttpLogin.kLoggedIn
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
      HttpLogin.Post("user/exist_account", {}, false, function(data) answered = data ~= nil end)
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

-- Login entry points the loading overlay calls when it finishes.
HttpLogin = { mode = nil }

function HttpLogin.GuestLogin()
  HttpLogin.mode = "guest"
end

function HttpLogin.AutoLogin()
  HttpLogin.mode = "auto"
end

return HttpLogin

-- App life-cycle notices and balance refreshes.
HttpApi = { inBackground = false, balanceRefreshes = 0 }

function HttpApi.AppLeave()
  HttpApi.inBackground = true
end

function HttpApi.AppEnter()
  HttpApi.inBackground = false
end

function HttpApi.RefreshBalance()
  HttpApi.balanceRefreshes = HttpApi.balanceRefreshes + 1
end

return HttpApi

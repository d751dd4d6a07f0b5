-- Addresses of the H5 games by name.
HttpServerData = { h5 = {} }

function HttpServerData.GetHFiveUrl(name)
  return HttpServerData.h5[name] or ""
end

return HttpServerData

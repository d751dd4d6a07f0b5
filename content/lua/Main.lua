-- The client's first script: sets up the shared modules the rest of the scripts use.
function Main()
  json = require("cjson.safe")
  Define = require("Common/Define")
  Util.Log("Main started, data in " .. Util.DataPath)
end

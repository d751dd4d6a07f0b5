-- Funnel events the compiled tutorial reports.
LuaFunnelManager = { opened = {} }

function LuaFunnelManager.SentEventOpen(eventId, value, once)
  table.insert(LuaFunnelManager.opened, { id = eventId, value = value, once = once })
end

return LuaFunnelManager

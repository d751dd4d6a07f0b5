/*
 * Makes the TimeTool functions callable from Lua as static functions of one class, with no
 * instance behind them. RegisterTimeTool binds the names on a given state. StampToDateTime has a
 * binding written by hand because its result is a struct that has to become a table; the other
 * functions go through Wrap, which is built from the function pointer itself. No state is kept
 * here between calls.
 */
#include "foundation/time_tool.h"
#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"

namespace bingo::host::lua {

namespace {

using foundation::TimeTool;

const BoundClass kTimeToolClass{"TimeTool"};

// The date-time as a table {year, month, day, hour, minute, second, millisecond, dayOfWeek}.
int StampToDateTime(lua_State* L) {
  // The body runs inside Protect, as the bindings in ui_binding.h do, and returns the number of
  // Lua results it left on the stack.
  return Protect(L, [L] {
    foundation::DateTime t = TimeTool::StampToDateTime(Args(L).Long(1, "stamp"));
    // Sized for the eight named fields below and no array part; a field added to the list should
    // raise this hint too.
    lua_createtable(L, 0, 8);
    const std::pair<const char*, double> fields[] = {{"year", static_cast<double>(t.year)},
                                                     {"month", t.month},
                                                     {"day", t.day},
                                                     {"hour", t.hour},
                                                     {"minute", t.minute},
                                                     {"second", t.second},
                                                     {"millisecond", t.millisecond},
                                                     {"dayOfWeek", t.dayOfWeek}};
    for (const auto& [name, value] : fields) {
      lua_pushnumber(L, value);
      // The value just pushed is on top, so the table sits at -2; setfield pops the value and
      // leaves the table on top for the next round and for the return.
      lua_setfield(L, -2, name);
    }
    return 1;
  });
}

}  // namespace

void RegisterTimeTool(lua_State* L) {
  // The strings are the names scripts call, independent of the C++ names, so changing one breaks
  // the scripts that use it.
  ClassBuilder(L, kTimeToolClass)
      .Static("StampToDateTime", StampToDateTime)
      .Static("GetTimestamp", Wrap<&TimeTool::GetTimestamp>::Function)
      .Static("GetTimestampMilliSeconds", Wrap<&TimeTool::GetTimestampMilliSeconds>::Function)
      .Static("GetTimestampInt", Wrap<&TimeTool::GetTimestampInt>::Function)
      .Static("GetTimestampUTC", Wrap<&TimeTool::GetTimestampUTC>::Function)
      .Static("GetDayStartStamp", Wrap<&TimeTool::GetDayStartStamp>::Function)
      .Static("ParseTimeString", Wrap<&TimeTool::ParseTimeString>::Function)
      .Static("TimeFormat2Power", Wrap<&TimeTool::TimeFormat2Power>::Function)
      .Static("TimeFormatRecoredRank", Wrap<&TimeTool::TimeFormatRecoredRank>::Function)
      .Static("FormatTime", Wrap<&TimeTool::FormatTime>::Function)
      .Static("FormatTimeRank", Wrap<&TimeTool::FormatTimeRank>::Function)
      .Static("FormatTimeEvent", Wrap<&TimeTool::FormatTimeEvent>::Function)
      .Static("FormatTimeEvent2", Wrap<&TimeTool::FormatTimeEvent2>::Function)
      .Static("FormatTimeHour", Wrap<&TimeTool::FormatTimeHour>::Function)
      .Static("GetTime", Wrap<&TimeTool::GetTime>::Function)
      .Static("GetLocalTime", Wrap<&TimeTool::GetLocalTime>::Function);
}

}  // namespace bingo::host::lua

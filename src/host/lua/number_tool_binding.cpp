/*
 * Publishes NumberTool's functions as a script table, leaving the reading of arguments and the
 * pushing of results to Wrap. Each name given to Wrap must stand for a single function, since an
 * overload would make the template argument ambiguous.
 */
#include "foundation/number_tool.h"
#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"

namespace bingo::host::lua {

namespace {

using foundation::NumberTool;

const BoundClass kNumberToolClass{"NumberTool"};

}  // namespace

void RegisterNumberTool(lua_State* L) {
  ClassBuilder(L, kNumberToolClass)
      .Static("IntToString", Wrap<&NumberTool::IntToString>::Function)
      .Static("FormatChips", Wrap<&NumberTool::FormatChips>::Function)
      .Static("FormatMoney", Wrap<&NumberTool::FormatMoney>::Function)
      .Static("FormatNumerAcc", Wrap<&NumberTool::FormatNumerAcc>::Function)
      .Static("SimplifyNumber", Wrap<&NumberTool::SimplifyNumber>::Function)
      .Static("Numdispose", Wrap<&NumberTool::Numdispose>::Function);
}

}  // namespace bingo::host::lua

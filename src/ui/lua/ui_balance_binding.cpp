#include "host/lua/ui_binding.h"
#include "ui/lua/ui_kit_bindings.h"
#include "ui/ui_balance.h"

namespace bingo::ui::lua {

using namespace host::lua;

namespace {

const BoundClass kUIBalanceClass{"UIBalance", &kComponentClass};

int IsMoneyCode(lua_State* L) {
  return Protect(L, [L] {
    lua_pushboolean(L, Args(L).Self<UIBalance>(kUIBalanceClass)->is_money_code);
    return 1;
  });
}

int SetIsMoneyCode(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    a.Self<UIBalance>(kUIBalanceClass)->is_money_code = a.Bool(2, "is_money_code");
    return 0;
  });
}

}  // namespace

void RegisterUIBalance(lua_State* L) {
  ClassBuilder b(L, kUIBalanceClass);
  WidgetStatics<UIBalance, kUIBalanceClass>::Register(b);
  b.Property("is_money_code", IsMoneyCode, SetIsMoneyCode);
}

}  // namespace bingo::ui::lua

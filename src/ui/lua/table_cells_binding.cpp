#include "host/lua/ui_binding.h"
#include "host/lua_registry_ref.h"
#include "ui/lua/ui_kit_bindings.h"
#include "ui/table_view_cells.h"

namespace bingo::ui::lua {

using namespace host::lua;

namespace {

const BoundClass kScriptCellClass{"ScriptTableViewCell", &kTableViewCellClass};
template <class Cell>
const BoundClass kCellClass{Cell::kTypeName, &kScriptCellClass};

ScriptTableViewCell* self(const Args& a) {
  return a.Self<ScriptTableViewCell>(kScriptCellClass);
}

int TagName(lua_State* L) {
  return Protect(L, [L] {
    Push(L, self(Args(L))->tag_name);
    return 1;
  });
}

int SetTagName(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    self(a)->tag_name = std::string(a.Text(2, "tag_name"));
    return 0;
  });
}

// The row's script table, kept for the scripts.
int LuaTable(lua_State* L) {
  return Protect(L, [L] {
    auto table = std::static_pointer_cast<host::LuaTableRef>(self(Args(L))->luaTable);
    if (table) {
      table->Push(L);
    } else {
      lua_pushnil(L);
    }
    return 1;
  });
}

int SetLuaTable(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    ScriptTableViewCell* cell = self(a);
    if (a.isNil(2)) {
      cell->luaTable.reset();
    } else {
      if (!lua_istable(L, 2)) a.fail(2, "luaTable", "table");
      cell->luaTable = std::make_shared<host::LuaTableRef>(host::LuaTableRef::FromStack(L, 2));
    }
    return 0;
  });
}

// cell:SetDisplayFunc(f): Display() calls f(tag_name); nil removes it.
int SetDisplayFunc(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    host::LuaFunction f = a.Function(2, "displayFunc", true);
    ScriptTableViewCell* cell = self(a);
    cell->displayFunc = nullptr;
    if (f) cell->displayFunc = [f](const std::string& tag) { f.Call({tag}); };
    return 0;
  });
}

int Display(lua_State* L) {
  return Protect(L, [L] {
    self(Args(L))->Display();
    return 0;
  });
}

int DoNothing(lua_State* L) {
  return Protect(L, [L] {
    self(Args(L));
    return 0;
  });
}

// cell:AddChildClick(path, callback): taps on the child call callback(reuseIdentifier, path);
// false without such a child.
int AddChildClick(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    ScriptTableViewCell* cell = self(a);
    std::string path(a.Text(2, "path"));
    host::LuaFunction f = a.Function(3, "callback");
    lua_pushboolean(L, cell->AddChildClick(path, [f](const std::string& id, const std::string& p) {
      f.Call({id, p});
    }));
    return 1;
  });
}

template <class... Cells>
void registerCellClasses(lua_State* L) {
  (
      [L] {
        ClassBuilder b(L, kCellClass<Cells>);
        WidgetStatics<Cells, kCellClass<Cells>>::Register(b);
      }(),
      ...);
}

}  // namespace

void RegisterTableCells(lua_State* L) {
  {
    ClassBuilder b(L, kScriptCellClass);
    b.Property("tag_name", TagName, SetTagName)
        .Property("luaTable", LuaTable, SetLuaTable)
        .Method("SetDisplayFunc", SetDisplayFunc)
        .Method("Display", Display)
        .Method("SetHighlighted", DoNothing)
        .Method("SetSelected", DoNothing)
        .Method("AddChildClick", AddChildClick);
  }
  registerCellClasses<BRCellEliteBenefits, BRCellMessage, BRCellStream, BingoCell, BingoSlotsCell,
                      NewMissionCell, PlayChipsBCCell, PlayChipsCell, PlayMoneyBCCell, PlayMoneyCell,
                      PlayPrivilegeCell, PlaySection, PrivilegeCell, RankCell, RecoredCell, RecoredRank,
                      RecoredRewardCell, RecoredSection, RecoredTopCell, RefreshCell, RewardBigCell,
                      RewardCell, TaskCell>(L);
}

}  // namespace bingo::ui::lua

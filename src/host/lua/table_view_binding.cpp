/*
 * Lets scripts drive a table view whose rows and cells come from Lua functions. SetDataSource
 * packs those functions into a TableViewSource, and the view calls back through it when it needs a
 * row count, a cell or a height. Script answers are checked and converted on the way back, with a
 * fallback where the answer is unusable. A cellForRow function usually takes a cell from
 * DequeueReusableCell, fills it and returns it. Selection and highlight reach scripts through the
 * listener pairs registered at the end.
 */
#include "engine/ui/table_view.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

const BoundClass kTableViewCellClass{"TableViewCell", &kComponentClass};

namespace {

using engine::ui::TableView;
using engine::ui::TableViewCell;
const BoundClass kTableViewClass{"TableView", &kComponentClass};
using CellSelected = ListenerMethods<TableView, kTableViewClass, &TableView::onCellSelected>;
using DidSelect = ListenerMethods<TableViewCell, kTableViewCellClass, &TableViewCell::didSelect>;
using DidHighlight = ListenerMethods<TableViewCell, kTableViewCellClass, &TableViewCell::didHighlight>;

// Serves TableView members alone; the cell's properties have hand-written functions because their
// self is a TableViewCell.
template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kTableViewClass>::Function;

// The cell a script answered with (the cell, or an object carrying one).
TableViewCell* answeredCell(const ScriptResults& answer) {
  engine::SceneObject* o = AnsweredObject(answer);
  return o ? o->getComponent<TableViewCell>() : nullptr;
}

// table:SetDataSource(rows, cellForRow, heightOfRow): rows a number or a function(table) that
// answers one; cellForRow(table, row) answers the row's cell, usually from
// table:DequeueReusableCell(id); heightOfRow(table, row) is optional (rowHeight otherwise).
int SetDataSource(lua_State* L) {
  // The source is built completely before setSource at the end, so a bad argument leaves the
  // table's previous source in place.
  return Protect(L, [L] {
    Args a(L);
    TableView* self = a.Self<TableView>(kTableViewClass);
    engine::ui::TableViewSource source;
    // A function is called again whenever the view asks for the count, so it can follow changing
    // data. A number is fixed until SetDataSource is called again.
    if (lua_type(L, 2) == LUA_TFUNCTION) {
      LuaFunction rows = a.Function(2, "rows");
      source.numberOfRows = [rows](TableView& t) {
        ScriptResults answer = rows.Call({ScriptObject{nullptr, &t}});
        const double* n = answer.empty() ? nullptr : std::get_if<double>(&answer.front());
        // The bounds keep the cast within int. An answer of 12.7 gives 12 rows, while -1, NaN,
        // 3e9, a text or no answer at all gives 0.
        return n && *n >= 0 && *n < 2.0e9 ? static_cast<int>(*n) : 0;
      };
    } else {
      int rows = a.Int(2, "rows");
      // A negative fixed count is an error raised at the call, unlike a function's bad answer,
      // which counts as 0 rows.
      if (rows < 0) a.failValue(2, "rows", "a row count from 0");
      source.numberOfRows = [rows](TableView&) { return rows; };
    }
    LuaFunction cell = a.Function(3, "cellForRow");
    source.cellForRow = [cell](TableView& t, int row) {
      // The row number goes to the script as the view gives it, with no shift to Lua's counting
      // from 1.
      return answeredCell(cell.Call({ScriptObject{nullptr, &t}, static_cast<double>(row)}));
    };
    // Without this function heightOfRow stays empty in the source.
    if (LuaFunction height = a.Function(4, "heightOfRow", true)) {
      // The fallback is copied once, here. If rowHeight is 40 now and 60 later, a row whose
      // function answers no number still gets 40 until SetDataSource runs again.
      source.heightOfRow = [height, fallback = self->rowHeight()](TableView& t, int row) {
        ScriptResults answer = height.Call({ScriptObject{nullptr, &t}, static_cast<double>(row)});
        const double* h = answer.empty() ? nullptr : std::get_if<double>(&answer.front());
        return h ? static_cast<float>(*h) : fallback;
      };
    }
    self->setSource(std::move(source));
    return 0;
  });
}

int DequeueReusableCell(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    TableViewCell* cell =
        a.Self<TableView>(kTableViewClass)->dequeueReusableCell(a.Text(2, "reuseIdentifier"));
    // A null cell stays null through the cast, which is there to select the Push for components.
    Push(L, static_cast<engine::Component*>(cell));
    return 1;
  });
}

int CellAt(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Push(L, static_cast<engine::Component*>(a.Self<TableView>(kTableViewClass)->cellAt(a.Int(2, "row"))));
    return 1;
  });
}

int ShownCount(lua_State* L) {
  return Protect(L, [L] {
    Push(L, static_cast<double>(Args(L).Self<TableView>(kTableViewClass)->shownCount()));
    return 1;
  });
}

int ReuseIdentifier(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<TableViewCell>(kTableViewCellClass)->reuseIdentifier());
    return 1;
  });
}

int Row(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<TableViewCell>(kTableViewCellClass)->row());
    return 1;
  });
}

}  // namespace

void RegisterTableView(lua_State* L) {
  {
    // The braces end this builder before the one for TableView is made on the same Lua state.
    ClassBuilder b(L, kTableViewCellClass);
    WidgetStatics<TableViewCell, kTableViewCellClass>::Register(b);
    b.Property("ReuseIdentifier", ReuseIdentifier)
        .Property("rowNumber", Row)
        .Method("AddDidSelect", DidSelect::Add)
        .Method("RemoveDidSelect", DidSelect::Remove)
        .Method("AddDidHighlight", DidHighlight::Add)
        .Method("RemoveDidHighlight", DidHighlight::Remove);
  }
  ClassBuilder b(L, kTableViewClass);
  WidgetStatics<TableView, kTableViewClass>::Register(b);
  // Of these properties scrollOffset and rowHeight can be assigned. The others report the view's
  // state, and scripts set the row count through SetDataSource.
  b.Property("numberOfRows", M<&TableView::numberOfRows>)
      .Property("scrollOffset", M<&TableView::scrollOffset>, M<&TableView::setScrollOffset>)
      .Property("dragging", M<&TableView::dragging>)
      .Property("rowHeight", M<&TableView::rowHeight>, M<&TableView::setRowHeight>)
      .Property("shownCount", ShownCount)
      .Method("SetDataSource", SetDataSource)
      .Method("ReloadData", M<&TableView::reloadData>)
      .Method("DequeueReusableCell", DequeueReusableCell)
      .Method("CellAt", CellAt)
      .Method("ScrollToRow", M<&TableView::scrollToRow>)
      .Method("AddOnCellSelected", CellSelected::Add)
      .Method("RemoveOnCellSelected", CellSelected::Remove);
}

}  // namespace bingo::host::lua

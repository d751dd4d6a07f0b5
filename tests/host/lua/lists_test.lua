-- The recycling lists as the scripts use them: a screen description with a list, a carousel
-- and a table, loaded and scrolled by pointer input, with items and cells from script functions.
local checks = require("check")
local eq = checks.eq

-- Canvas points (y up from the centre) as screen points.
local function screenPoint(x, y) return Screen.width / 2 + x, Screen.height / 2 - y end
local function drag(x0, y0, x1, y1, steps)
  PointerInput.Down(0, screenPoint(x0, y0))
  for i = 1, steps do
    PointerInput.Move(0, screenPoint(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps))
  end
  PointerInput.Up(0, screenPoint(x1, y1))
end

local description = assert(ScreenDescription.FromText("tests/lists.screen.json", [[
{
  "format": "bingo-screen", "version": 1,
  "root": {
    "name": "ListsPanel",
    "components": {"Canvas": {"sortingOrder": 3}},
    "children": [
      {"name": "records", "rect": {"position": [0, 500], "size": [1000, 700]},
       "components": {"Image": {}, "ListView": {"content": "records/content", "templates": ["records/content/row"]}},
       "children": [
         {"name": "content", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
          "children": [
            {"name": "row", "active": false, "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [0, 100]},
             "components": {"Image": {}},
             "children": [{"name": "label", "components": {"Text": {"raycastTarget": false}}}]}
          ]}
       ]},
      {"name": "ranks", "rect": {"position": [0, -350], "size": [1000, 700]},
       "components": {"Image": {}, "TableView": {"content": "ranks/content", "rowHeight": 100,
                                                 "cellTemplates": ["ranks/content/top", "ranks/content/rank"]}},
       "children": [
         {"name": "content", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
          "children": [
            {"name": "top", "active": false, "rect": {"size": [1000, 200]},
             "components": {"Image": {}, "RecoredTopCell": {}},
             "children": [{"name": "btn_claim", "rect": {"position": [350, 0], "size": [200, 100]},
                           "components": {"Image": {}}}]},
            {"name": "rank", "active": false, "rect": {"size": [1000, 100]},
             "components": {"Image": {}, "RankCell": {}},
             "children": [{"name": "label", "components": {"Text": {"raycastTarget": false}}}]}
          ]}
       ]},
      {"name": "carousel", "rect": {"position": [0, -850], "size": [1000, 200]},
       "components": {"Image": {},
                      "ListView": {"templates": ["carousel/page"], "vertical": false, "snap": true,
                                   "itemSize": 600, "snapTime": 0.2},
                      "ShopLoopList": {"list": "carousel"}},
       "children": [
         {"name": "page", "active": false, "rect": {"size": [600, 200]}, "components": {"Image": {}},
          "children": [{"name": "label", "components": {"Text": {"raycastTarget": false}}}]}
       ]}
    ]
  }
}
]]))
local root = description:Instantiate()

-- The list: 1,000 records, items made by the script from reused objects.
local list = ListView.Get(root:Find("records"))
local provided = {}
list:Init(1000, function(l, index)
  provided[#provided + 1] = index
  local item = l:NewItem()
  Text.Get(item:Find("label")).text = "Record " .. index
  return item
end)
eq(list.itemCount, 1000, "item count")
eq(list.shownCount, 8, "seven rows in view and one below")
eq(Text.Get(list:ItemAt(7):Find("label")).text, "Record 7", "row 7's text")
local first, second = list:ItemAt(0), list:ItemAt(1)

-- The table: a top record of 200 and ranks of 100, each cell shown by its display function.
local ranks = TableView.Get(root:Find("ranks"))
local shown, claims = {}, {}
ranks:SetDataSource(50, function(t, row)
  local cell = t:DequeueReusableCell(row == 0 and "RecoredTop" or "RankCell")
  cell.tag_name = "r" .. row
  cell.luaTable = { row = row }
  cell:SetDisplayFunc(function(tag) shown[#shown + 1] = tag end)
  cell:Display()
  if row == 0 then
    cell:AddChildClick("btn_claim", function(id, path) claims[#claims + 1] = id .. ":" .. path end)
  else
    Text.Get(cell.object:Find("label")).text = "Rank " .. row
  end
  return cell
end, function(t, row) return row == 0 and 200 or 100 end)

-- The carousel: the shop's bridge with the screen's table passed back first.
local view = { name = "shop" }
local events = {}
local shop = ShopLoopList.Get(root:Find("carousel"))
shop:Init(function(v, item, index)
  events[#events + 1] = v.name .. " finished " .. index .. " " .. Text.Get(item:Find("label")).text
end, function(v, item, index)
  events[#events + 1] = v.name .. " changed " .. index
end, function(v, l, index)
  local item = l:NewItem()
  Text.Get(item:Find("label")).text = "Page " .. (index % 3)
  return item
end, view)
shop:SetAutoPage(false)  -- no pager: nothing changes
local indexChanges = {}
shop:AddOnIndexChange(function(i) indexChanges[#indexChanges + 1] = i end)

ScriptTask.Start(function()
  ScriptTask.NextFrame()
  ScriptTask.NextFrame()

  -- Dragging the list up by 350 shows rows 2 to 11; the two rows that left came back as rows
  -- 10 and 11, and only the rows new to the view were asked for.
  provided = {}
  drag(0, 300, 0, 650, 4)
  eq(list.scrollOffset, 350, "offset after the drag")
  eq(list.dragging, false, "the drag ended")
  eq(table.concat(provided, ","), "8,9,10,11", "rows asked for while dragging")
  eq(list:ItemAt(10), first, "row 0's object shows row 10")
  eq(list:ItemAt(11), second, "row 1's object shows row 11")
  eq(Text.Get(list:ItemAt(11):Find("label")).text, "Record 11", "row 11's text")
  eq(list:ItemAt(1), nil, "row 1 is gone")

  -- The table's rows: the top cell and the ranks, each displayed with its tag.
  eq(ranks.numberOfRows, 50, "table rows")
  eq(ranks:CellAt(0).ReuseIdentifier, "RecoredTop", "the top record's identifier")
  eq(ranks:CellAt(1).ReuseIdentifier, "RankCell", "a rank's identifier")
  eq(ranks:CellAt(3).luaTable.row, 3, "the row's table rides on its cell")
  eq(table.concat(shown, ","), "r0,r1,r2,r3,r4,r5,r6", "cells displayed")
  -- The top record spans 0 to 200 below the table's top (at y 0): its button is at (350, -100).
  PointerInput.Click(screenPoint(350, -100))
  eq(table.concat(claims, ","), "RecoredTop:btn_claim", "the child tap")
  drag(-300, -500, -300, 0, 5)
  eq(ranks.scrollOffset, 500, "the table scrolled")
  eq(ranks:CellAt(0), nil, "the top record scrolled out")
  eq(ranks:CellAt(5).rowNumber, 5, "row numbers follow")

  -- The carousel: dragged left by 400, it nears page 1 and settles there.
  drag(200, -850, -200, -850, 2)
  ScriptTask.Wait(0.5)
  eq(table.concat(events, " | "), "shop changed 1 | shop finished 1 Page 1", "carousel events in order")
  eq(table.concat(indexChanges, ","), "1", "the index change")
  eq(ListView.Get(root:Find("carousel")).scrollOffset, 600, "page 1 centred")

  checks.finish()
end)

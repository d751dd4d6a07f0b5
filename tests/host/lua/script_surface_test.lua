-- Parts of the script surface that probe mode has as the client has them: the backend classes,
-- setters that refuse what is not a finite number, and helpers called as the scripts call them.
local checks = require("check")
local check = checks.ok
local fails = checks.fails

-- The backend classes are bound without a game-server client.
check(type(APIRequest) == "table" and type(APIRequest.New) == "function", "APIRequest is bound")
check(type(HttpAPIManager) == "table" and HttpAPIManager.Instance == nil, "HttpAPIManager is bound, no instance")

-- Alpha and rotation take finite numbers only, and keep their value otherwise.
local description = assert(ScreenDescription.FromText("surface", [[{"format": "bingo-screen", "version": 1,
  "root": {"name": "SurfacePanel", "components": {"Canvas": {}, "CanvasGroup": {}},
           "children": [{"name": "img", "components": {"Image": {}}}]}}]]))
local root = description:Instantiate()
local image = Image.Get(root:Find("img"))
local group = CanvasGroup.Get(root)
local rect = RectTransform.Get(root:Find("img"))
image.alpha = 0.5
group.alpha = 0.25
rect.rotation = 30
for _, bad in ipairs({ 0 / 0, math.huge, -math.huge }) do
  fails(function() image.alpha = bad end, "a finite number", "Image.alpha = " .. tostring(bad))
  fails(function() group.alpha = bad end, "a finite number", "CanvasGroup.alpha = " .. tostring(bad))
  fails(function() rect.rotation = bad end, "a finite number", "RectTransform.rotation = " .. tostring(bad))
end
check(math.abs(image.alpha - 0.5) < 1e-6 and math.abs(group.alpha - 0.25) < 1e-6, "alphas kept")
check(math.abs(rect.rotation - 30) < 1e-4, "rotation kept: " .. rect.rotation)

-- Called as the scripts call them.
check(GameTool.IsAndroidAPILevelEnough() == true, "IsAndroidAPILevelEnough() on the desktop")
check(NumberTool.SimplifyNumber(math.huge) ~= "0.0B", "SimplifyNumber(inf): " .. NumberTool.SimplifyNumber(math.huge))
check(NumberTool.SimplifyNumber(1500) == "1.5K", "SimplifyNumber(1500)")

-- The motion components: an animator's parameters, a skeleton without data.
local animated = SceneObject.New("Animated")
local animator = Animator.Add(animated)
check(Animator.Get(animated) == animator and animator.playing == false, "Animator.Add and Get")
animator:SetInteger("state", 3)
check(animator:GetInteger("state") == 3, "Animator integer parameter")
check(animator:ClipLength("none") == 0, "the length of a missing clip")
local skeleton = SkeletonAnimation.Add(animated)
check(skeleton:SetAnimation(0, "idle", true) == nil and not skeleton:HasAnimation("idle"), "no data, no animation")
skeleton.timeScale = 2
check(skeleton.timeScale == 2, "timeScale")
fails(function() skeleton.timeScale = 0 / 0 end, "a finite number", "timeScale of NaN")
SceneObject.Destroy(animated)

-- TimeTool.StampToDateTime and the shared text buffer.
local t = TimeTool.StampToDateTime(86400 + 3661)
check(t.year == 1970 and t.month == 1 and t.day == 2 and t.hour == 1 and t.minute == 1 and t.second == 1,
      "StampToDateTime")
local sb = QString.GetShareStringBuilder()
check(sb.Length == 0, "the shared buffer is handed out empty")
check(sb:Append("a", 1, true):Append("b"):ToString() == "a1Trueb", "Append: " .. sb:ToString())
check(QString.GetShareStringBuilder() == sb and sb.Length == 0, "the same buffer, emptied again")
fails(function() return QString.GetShareStringBuilder():Append({}) end, "text, number or boolean", "Append of a table")

checks.finish()

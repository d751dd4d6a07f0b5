-- Pictures of reward types; none are loaded until the asset bundles are.
SpriteManagerPanel = { sprites = {} }

function SpriteManagerPanel.GetSpriteByRewardType(rewardType)
  return SpriteManagerPanel.sprites[rewardType]
end

return SpriteManagerPanel

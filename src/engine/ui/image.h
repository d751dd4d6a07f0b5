#pragma once

#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite_store.h"

namespace bingo::engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A sprite drawn over the rectangle: whole, 9-sliced by the sprite's border, or filled by a
// fraction (horizontally, vertically or radially from an origin edge or corner).
class Image : public Graphic {
 public:
  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  ImageType type() const { return type_; }
  void setType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  // 0 to 1; values outside are clamped, a non-number reads as 0.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the edge or corner the fill
  // starts from (0 bottom, 1 left, 2 top, 3 right, or the corners in that order for Radial90).
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool on) { fillClockwise_ = on; }
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }
  // Resizes the rectangle to the sprite's pixel size (one canvas unit per pixel).
  void setNativeSize();

 private:
  std::shared_ptr<const Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

// A whole texture (or a part of it, by a UV rectangle) drawn over the rectangle.
class RawImage : public Graphic {
 public:
  const std::string& texture() const { return texture_; }
  void setTexture(std::string name) { texture_ = std::move(name); }
  // In texture fractions, (0, 0, 1, 1) for the whole picture.
  const Rect& uvRect() const { return uvRect_; }
  void setUvRect(const Rect& r) { uvRect_ = r; }

 private:
  std::string texture_;
  Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace bingo::engine::ui

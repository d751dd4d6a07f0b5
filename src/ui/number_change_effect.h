#pragma once

#include <string>

#include "engine/task.h"
#include "engine/ui/text.h"
#include "ui/base_effect.h"

namespace bingo::ui {

// Counts a shown number towards a target, one step every `Speed` seconds, in at most `Step`
// steps.
class NumberChangeEffect : public BaseEffect {
 public:
  enum class ShowType { IntType = 0, FloatType = 1 };

  ShowType type = ShowType::IntType;
  int Step = 100;
  float Speed = 0.05f;
  bool IsSupportReduce = false;
  engine::ui::Text* txt_score = nullptr;
  double currentValue = 0.0;
  double endValue = 0.0;
  double offsetValue = 0.0;

  using BaseEffect::Init;
  void Init(double begin, double end);
  void Play() override;
  void Stop();
  void SetTextValue(double end, bool immediately);
  bool counting() const;

  // The text of a value: a whole number with thousands separators, or two decimals.
  static std::string Format(ShowType type, double value);

 protected:
  void awake() override;

 private:
  engine::Task count();
  void show(double value);
  // Whether one more step still moves towards the target.
  bool shortOfEnd() const;

  engine::TaskHandle counter_;
};

}  // namespace bingo::ui

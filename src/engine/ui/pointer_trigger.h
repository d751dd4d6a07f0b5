#pragma once

#include <array>
#include <functional>

#include "engine/component.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_event.h"

namespace bingo::engine::ui {

// Callbacks per pointer event kind on its object (down, up, click, enter, exit, begin drag, drag,
// end drag). It takes an event kind only while it has a callback for it, so that other kinds
// still reach the handlers above it.
class PointerTrigger : public Component, public PointerEventTarget {
 public:
  using Callback = std::function<void(const PointerEventData&)>;

  UiEvent<const PointerEventData&>::Id add(PointerEventKind kind, Callback callback);
  void remove(PointerEventKind kind, UiEvent<const PointerEventData&>::Id id);
  void clear();
  std::size_t count(PointerEventKind kind) const;

  bool handlesPointerEvent(PointerEventKind kind) const override;
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

 private:
  std::array<UiEvent<const PointerEventData&>, kPointerEventKindCount> events_;
};

}  // namespace bingo::engine::ui

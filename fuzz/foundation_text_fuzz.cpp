// Feeds any bytes to the JSON tools and the text parsers and formatters: none may crash, read
// out of range or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/world.h"
#include "foundation/basic_events_dispatcher.h"
#include "foundation/game_tool.h"
#include "foundation/json_fields.h"
#include "foundation/json_tool.h"
#include "foundation/number_tool.h"
#include "foundation/q_string.h"
#include "foundation/time_tool.h"
#include "foundation/utf8.h"

namespace fuzzing {
// A target for typed JSON reading with one number, one string and one array, so arbitrary input
// can meet each with the wrong type.
struct Record {
  int id = 0;
  std::string name;
  std::vector<float> values;
};
// The JSON library finds this by argument-dependent lookup, so it must stay in Record's namespace.
void from_json(const nlohmann::json& j, Record& r) {
  bingo::foundation::JsonFields::member(j, "id", r.id);
  bingo::foundation::JsonFields::member(j, "name", r.name);
  bingo::foundation::JsonFields::member(j, "values", r.values);
}
}  // namespace fuzzing

namespace {

// A world whose frame drains the queued log lines, so that they do not pile up.
bingo::engine::World& world() {
  // Built on first use and kept for the whole process, so all inputs share one world. The silent
  // log sink is set before the world is made.
  static bingo::engine::World* w = [] {
    bingo::engine::setLogSink([](bingo::engine::LogLevel, std::string_view) {});
    auto* made = new bingo::engine::World();
    made->createObject("GameMain")->addComponent<bingo::foundation::BasicEventsDispatcher>();
    return made;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bingo::foundation;
  // The selector is read from data[0], so an empty input must leave here.
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  // With an odd length the second half gets the extra byte: 5 splits into 2 and 3.
  std::size_t half = text.size() / 2;
  std::string_view first = text.substr(0, half);
  std::string_view second = text.substr(half);

  // The first byte picks the group and also supplies numeric arguments below: 31 gives 31 % 6 = 1.
  switch (selector % 6) {
    case 0: {
      if (auto tree = JsonTool::Parse(text)) {
        const nlohmann::json* root = &*tree;
        if (tree->is_object()) {
          // Each key is read as all four types whatever it holds, so type mismatches are exercised
          // as well.
          for (auto it = tree->begin(); it != tree->end(); ++it) {
            JsonTool::GetInt(root, it.key(), 0);
            JsonTool::GetLong(root, it.key(), 0);
            JsonTool::GetFloat(root, it.key(), 0);
            JsonTool::GetString(root, it.key(), "");
          }
        }
      }
      // Works on the raw text again, so it also runs when the parse above failed.
      GameTool::JsonToObject<fuzzing::Record>(text);
      break;
    }
    case 1:
      NumberTool::FormatChips(text);
      // Bit 3 is the flag and the top four bits are the number on the next line: selector 31 gives
      // true and 1.
      NumberTool::FormatMoney(text, selector & 8);
      NumberTool::FormatNumerAcc(text, selector >> 4);
      NumberTool::Numdispose(text);
      NumberExt::ToFloat(text, 0);
      NumberExt::ToDouble(text, 0);
      NumberExt::ToInt(text, 0);
      break;
    case 2:
      // The input is both the format and one argument; the others cover the integer, floating,
      // boolean and empty kinds.
      QString::Format(first, {std::string(second), std::int64_t{selector}, 1.5, true, std::monostate{}});
      // Selector 254 gives 3,175,000,000, beyond a signed 32-bit integer.
      formatValue(static_cast<double>(selector) * 1.25e7, first);
      formatValue(std::int64_t{-12345}, second);
      break;
    case 3:
      TimeTool::ParseTimeString(text);
      TimeTool::GetLocalTime(first, second);
      TimeTool::FormatDateTime(TimeTool::StampToDateTime(selector * 1000003LL), text);
      TimeTool::FormatTimeHour(text, selector * 977);
      break;
    case 4:
      GameTool::Base64Decode(text);
      GameTool::ParamEncodeString(text);
      GameTool::Decrypt(text);
      // Random bytes seldom form valid encrypted text, so this call feeds Decrypt the output of
      // Encrypt.
      GameTool::Decrypt(GameTool::Encrypt(text));
      GameTool::FormatStr(text, selector % 40);
      GameTool::HexColor(text);
      sanitizeUtf8(text);
      break;
    default:
      GameTool::CheckString(first, second);
      GameTool::IsEmail(text);
      break;
  }
  // Runs after every non-empty input, since the world's frame is what empties the log queue.
  world().tick(0.0f);
  return 0;
}

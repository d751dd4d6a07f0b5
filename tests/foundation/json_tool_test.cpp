/*
 * Checks two ways of reading JSON. The single-value getters are lenient: they convert between
 * types, fall back to the caller's default and log some of the values they cannot read. The
 * mapping of a whole object is strict: one value of the wrong type refuses the result. Log lines
 * are compared exactly and in order, so adding or moving a getter call can change the expected
 * list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/game_tool.h"
#include "foundation/json_fields.h"
#include "foundation/json_tool.h"
#include "tests/support/frame_fixture.h"

namespace bingo::foundation {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class JsonToolTest : public bingo::testing::FrameFixture {};

TEST_F(JsonToolTest, GetIntReadsLenientlyAndLogsWhatItCannot) {
  // Texts are cut towards zero (12.9 gives 12), while doubles round half to even (2.5 gives 2, 3.5
  // gives 4). An empty text reads as 0, not as the default. The integer under "l" is 2^32 + 1 and
  // keeps only its low 32 bits, giving 1.
  json data = json::parse(R"({"t1":"12.9","t2":"-7","t3":"1a","t4":"","d1":2.5,"d2":3.5,"d3":-2.5,
    "b":true,"l":4294967297,"o":{},"a":[1],"n":null,"big":"99999999999","huge":1e300})");
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"t1", 12}, {"t2", -7}, {"t3", -1},   {"t4", 0},   {"d1", 2},
               {"d2", 4},  {"d3", -2}, {"b", 1},     {"l", 1},    {"o", -1},
               {"a", -1},  {"n", -1},  {"gone", -1}, {"big", -1}, {"huge", -1}};
  for (const auto& c : cases) EXPECT_EQ(JsonTool::GetInt(&data, c.key, -1), c.expected) << c.key;
  // The lines follow the order of the table. Null and missing keys also give the default, but
  // without a line.
  EXPECT_THAT(
      frameLog(),
      ElementsAre("[info] >>>>>【解析】GetInt error2:t3", "[info] >>>>>【解析】GetInt error1:Object,key:o",
                  "[info] >>>>>【解析】GetInt error1:Array,key:a", "[info] >>>>>【解析】GetInt error2:big",
                  "[info] >>>>>【解析】GetInt error3:Double,huge"));
}

TEST_F(JsonToolTest, MissingDataGivesTheDefaultWithoutALog) {
  EXPECT_EQ(JsonTool::GetInt(nullptr, "k", 5), 5);
  EXPECT_EQ(JsonTool::GetLong(nullptr, "k", 6), 6);
  EXPECT_FLOAT_EQ(JsonTool::GetFloat(nullptr, "k", 7), 7.0f);
  EXPECT_EQ(JsonTool::GetString(nullptr, "k", "d"), "d");
  // An array at the top has no keys, so it is treated like missing data.
  json notObject = json::parse("[1,2]");
  EXPECT_EQ(JsonTool::GetInt(&notObject, "k", 5), 5);
  EXPECT_FALSE(JsonTool::ContainsKey(&notObject, "k"));
  EXPECT_FALSE(JsonTool::ContainsKey(nullptr, "k"));
  EXPECT_THAT(frameLog(), IsEmpty());
}

TEST_F(JsonToolTest, GetLongAndItsOwnLogTexts) {
  // The value under "l" is 2^53 + 1, which a double cannot hold exactly, so the text must not pass
  // through one. The value 1e19 is above the largest 64-bit signed integer, about 9.22e18, and
  // gives the default.
  json data = json::parse(R"({"l":"9007199254740993","neg":"-12.7","bad":"x","o":[],"d":1e19,"i":5})");
  EXPECT_EQ(JsonTool::GetLong(&data, "l", 0), 9007199254740993LL);
  EXPECT_EQ(JsonTool::GetLong(&data, "neg", 0), -12);
  EXPECT_EQ(JsonTool::GetLong(&data, "bad", 3), 3);
  EXPECT_EQ(JsonTool::GetLong(&data, "o", 3), 3);
  EXPECT_EQ(JsonTool::GetLong(&data, "d", 3), 3);
  EXPECT_EQ(JsonTool::GetLong(&data, "i", 3), 5);
  // Unlike the GetInt lines, these do not name the key.
  EXPECT_THAT(frameLog(), ElementsAre("[info] >>>>>【解析】GetLong error2:String",
                                      "[info] >>>>>【解析】GetLong error1:Array",
                                      "[info] >>>>>【解析】GetLong error3:Double"));
}

TEST_F(JsonToolTest, GetFloatAndGetString) {
  json data = json::parse(R"({"f":"3.25","comma":"3,25","neg":"-0.5","dots":"1.2.3","i":3,"b":false,
    "s":"text","d":0.1,"o":{"a":1}})");
  EXPECT_FLOAT_EQ(JsonTool::GetFloat(&data, "f", 0), 3.25f);
  // The decimal sign is a point whatever the locale, so "3,25" is refused and logged. "1.2.3" also
  // gives the default, but without a line, as the log check below shows.
  EXPECT_FLOAT_EQ(JsonTool::GetFloat(&data, "comma", 9), 9.0f);
  EXPECT_FLOAT_EQ(JsonTool::GetFloat(&data, "neg", 0), -0.5f);
  EXPECT_FLOAT_EQ(JsonTool::GetFloat(&data, "dots", 9), 9.0f);
  EXPECT_FLOAT_EQ(JsonTool::GetFloat(&data, "i", 0), 3.0f);
  // False converts to 0; the default of 9 is not used.
  EXPECT_FLOAT_EQ(JsonTool::GetFloat(&data, "b", 9), 0.0f);
  EXPECT_THAT(frameLog(), ElementsAre("[info] >>>>>【解析】GetFloat error2:comma"));

  EXPECT_EQ(JsonTool::GetString(&data, "s", ""), "text");
  EXPECT_EQ(JsonTool::GetString(&data, "i", ""), "3");
  // Booleans are written with a capital letter, unlike in JSON. Objects come back as compact JSON
  // text.
  EXPECT_EQ(JsonTool::GetString(&data, "b", ""), "False");
  EXPECT_EQ(JsonTool::GetString(&data, "d", ""), "0.1");
  EXPECT_EQ(JsonTool::GetString(&data, "o", ""), R"({"a":1})");
  EXPECT_EQ(JsonTool::GetString(&data, "none", "dflt"), "dflt");
}

TEST_F(JsonToolTest, ParseRefusesTextThatIsNotJsonOrNestsTooDeeply) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The limit is inclusive: kMaxDepth nested arrays parse and one more is refused. The very deep
  // text must also come back as a plain refusal.
  EXPECT_TRUE(JsonTool::Parse(nested(JsonTool::kMaxDepth)));
  EXPECT_FALSE(JsonTool::Parse(nested(JsonTool::kMaxDepth + 1)));
  EXPECT_FALSE(JsonTool::Parse(nested(100000)));
  // Brackets inside a string are text and do not count as nesting.
  EXPECT_TRUE(JsonTool::Parse(
      R"({"s":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})"));
  EXPECT_FALSE(JsonTool::Parse("{"));
  EXPECT_FALSE(JsonTool::Parse(""));
}

struct Room {
  int id = 0;
  std::string name;
  std::vector<int> balls;
};
// The JSON library finds this function by argument-dependent lookup, so it must stay in the same
// namespace as Room.
void from_json(const nlohmann::json& j, Room& r) {
  JsonFields::member(j, "id", r.id);
  JsonFields::member(j, "name", r.name);
  JsonFields::member(j, "balls", r.balls);
}

TEST_F(JsonToolTest, JsonToObjectMapsByFieldName) {
  auto ok = GameTool::JsonToObject<Room>(R"({"id":7,"name":"speed","balls":[1,2],"extra":true})");
  ASSERT_TRUE(ok.value);
  EXPECT_EQ(ok.value->id, 7);
  EXPECT_EQ(ok.value->name, "speed");
  EXPECT_EQ(ok.value->balls, (std::vector<int>{1, 2}));

  // A field that is absent keeps the initial value from the struct, and unknown fields such as
  // "extra" above are ignored.
  auto partial = GameTool::JsonToObject<Room>(R"({"id":3})");
  ASSERT_TRUE(partial.value);
  EXPECT_EQ(partial.value->name, "");

  EXPECT_FALSE(GameTool::JsonToObject<Room>("").value);
  auto notJson = GameTool::JsonToObject<Room>("{not json");
  // A text is not converted to a number here, unlike in GetInt.
  auto wrongType = GameTool::JsonToObject<Room>(R"({"id":"seven"})");
  auto null = GameTool::JsonToObject<Room>("null");
  EXPECT_FALSE(GameTool::JsonToObject<Room>(R"({"id":1e54})").value);  // beyond an int: refused
  // One wrong element refuses the whole object, not just the list.
  EXPECT_FALSE(GameTool::JsonToObject<Room>(R"({"balls":[1,"2"]})").value);
  EXPECT_FALSE(notJson.value);
  EXPECT_FALSE(wrongType.value);
  EXPECT_FALSE(null.value);
  if constexpr (engine::kDebugBuild) {
    // Debug builds hand the error to the caller.
    EXPECT_FALSE(notJson.error.empty());
    EXPECT_FALSE(wrongType.error.empty());
    EXPECT_THAT(frameLog(), IsEmpty());
  } else {
    EXPECT_TRUE(notJson.error.empty());
    EXPECT_TRUE(wrongType.error.empty());
    // Release builds leave the error text empty and log instead; exactly one line is expected for
    // all the failing calls above.
    EXPECT_THAT(frameLog(), ElementsAre("[error] >>>>>json转model失败: null"));
  }
}

}  // namespace
}  // namespace bingo::foundation

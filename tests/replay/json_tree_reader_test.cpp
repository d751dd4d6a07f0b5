#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "replay/json_tree_reader.h"
#include "tests/round/round_fixture.h"

namespace bingo::replay {
namespace {

// Every text it reads must come out as the tree library's own tree, kinds of numbers included:
// the configuration's fields are mapped by kind.
void ExpectSameTree(JsonTreeReader& reader, const std::string& text) {
  auto tree = reader.Read(text);
  ASSERT_TRUE(tree) << text;
  const nlohmann::json expected = nlohmann::json::parse(text);
  EXPECT_EQ(*tree, expected) << text;
  EXPECT_EQ(tree->dump(), expected.dump()) << text;
  std::function<void(const nlohmann::json&, const nlohmann::json&)> sameKinds = [&](const nlohmann::json& a,
                                                                                    const nlohmann::json& b) {
    ASSERT_EQ(a.type(), b.type()) << text << " at " << b.dump();
    if (a.is_structured()) {
      auto ia = a.begin();
      for (auto ib = b.begin(); ib != b.end(); ++ia, ++ib) sameKinds(*ia, *ib);
    }
  };
  sameKinds(*tree, expected);
}

TEST(JsonTreeReader, ReadsTheTreeTheTreeLibraryBuilds) {
  JsonTreeReader reader;
  for (const std::string& text : {
           std::string(
               R"({"a":1,"b":-2,"c":2.5,"d":1.0,"e":1e3,"f":true,"g":null,"h":"x y","i":[1,[2,{}]]})"),
           std::string(
               R"({"big":18446744073709551615,"low":-9223372036854775808,"max":9223372036854775807})"),
           std::string(R"({"k":1,"k":2,"k":{"z":3}})"),  // the last of a member given twice
           std::string(R"(["tab\t","quote\"","slash\/"])"),
           std::string("[]"),
           std::string("0"),
           round::testing::GameCfg(),
       }) {
    ExpectSameTree(reader, text);
  }
}

TEST(JsonTreeReader, LeavesToTheTreeLibraryWhatItCouldReadDifferently) {
  JsonTreeReader reader;
  for (const std::string& text : {
           std::string(""), std::string("{"), std::string(R"({"a":1,})"),
           std::string(R"(["\u00e9"])"),  // escapes
           std::string("[-0]"), std::string("[1,-0]"),
           std::string("[-1e-400]"),  // an integer there
           std::string("[-0.0]"),
           std::string("[18446744073709551616]"),  // a float there
           std::string("[1e400]"),
           std::string("\xEF\xBB\xBF{}"),                  // a byte order mark
           std::string(201, '[') + std::string(201, ']'),  // near the nesting limit
       }) {
    EXPECT_FALSE(reader.Read(text)) << text;
  }
  ExpectSameTree(reader, std::string(200, '[') + std::string(200, ']'));
}

}  // namespace
}  // namespace bingo::replay

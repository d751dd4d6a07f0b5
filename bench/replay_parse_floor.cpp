// bingo-parse-floor: the least any verifier must spend on a batch of recorded rounds. Reads a
// --jsonl file and walks each round object, and the game configuration nested in it as text, with
// the fast parser's on-demand interface, touching every field and nothing else. Run it under
// callgrind beside bingo-replay on the same file to see how far the verifier is from this floor.
#include <simdjson.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

namespace od = simdjson::ondemand;

// Touches every value below v; sums what it reads so that nothing is left unread.
struct Walker {
  od::parser nested;
  std::string padded;
  std::uint64_t sum = 0;

  simdjson::error_code walk(od::value v, bool nestedText) {
    od::json_type type;
    if (auto e = v.type().get(type)) return e;
    switch (type) {
      case od::json_type::object: {
        od::object o;
        if (auto e = v.get_object().get(o)) return e;
        for (auto field : o) {
          std::string_view key;
          if (auto e = field.unescaped_key().get(key)) return e;
          sum += key.size();
          od::value inner;
          if (auto e = field.value().get(inner)) return e;
          if (auto e = walk(inner, nestedText && key == "gameCfg")) return e;
        }
        return simdjson::SUCCESS;
      }
      case od::json_type::array: {
        od::array a;
        if (auto e = v.get_array().get(a)) return e;
        for (auto element : a) {
          od::value inner;
          if (auto e = element.get(inner)) return e;
          if (auto e = walk(inner, false)) return e;
        }
        return simdjson::SUCCESS;
      }
      case od::json_type::number: {
        std::int64_t n;
        if (!v.get_int64().get(n)) {
          sum += static_cast<std::uint64_t>(n);
          return simdjson::SUCCESS;
        }
        double d;
        if (auto e = v.get_double().get(d)) return e;
        sum ^= std::bit_cast<std::uint64_t>(d);
        return simdjson::SUCCESS;
      }
      case od::json_type::string: {
        std::string_view text;
        if (auto e = v.get_string().get(text)) return e;
        sum += text.size();
        return nestedText ? walkText(text) : simdjson::SUCCESS;
      }
      case od::json_type::boolean: {
        bool b;
        if (auto e = v.get_bool().get(b)) return e;
        sum += b;
        return simdjson::SUCCESS;
      }
      case od::json_type::null:
        sum += v.is_null();
        return simdjson::SUCCESS;
      default:
        return simdjson::INCORRECT_TYPE;
    }
  }

  // The game configuration, a JSON text inside the round.
  simdjson::error_code walkText(std::string_view text) {
    padded.assign(text);
    padded.resize(text.size() + simdjson::SIMDJSON_PADDING);
    od::document doc;
    if (auto e = nested.iterate(padded.data(), text.size(), padded.size()).get(doc)) return e;
    od::value root;
    if (auto e = doc.get_value().get(root)) return e;
    return walk(root, false);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[1]) == "--help") {
    std::fputs("usage: bingo-parse-floor FILE\n  Walks every field of every round of a --jsonl file (and of its "
               "game configuration) with the fast parser and prints the rounds read.\n",
               argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 2;
  }
  simdjson::padded_string file;
  if (auto e = simdjson::padded_string::load(argv[1]).get(file)) {
    std::fprintf(stderr, "bingo-parse-floor: cannot read %s: %s\n", argv[1], simdjson::error_message(e));
    return 2;
  }
  od::parser parser;
  Walker walker;
  std::size_t rounds = 0;
  std::string_view rest(file.data(), file.size());
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view text = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    // In place: the rest of the file and its padding lie behind each line.
    const std::size_t room = static_cast<std::size_t>(file.data() + file.size() - text.data()) + simdjson::SIMDJSON_PADDING;
    od::document doc;
    od::value root;
    if (parser.iterate(text.data(), text.size(), room).get(doc) || doc.get_value().get(root) ||
        walker.walk(root, true)) {
      std::fprintf(stderr, "bingo-parse-floor: line %zu is not a round object\n", rounds + 1);
      return 2;
    }
    ++rounds;
  }
  std::printf("%zu rounds, checksum %llu\n", rounds, static_cast<unsigned long long>(walker.sum));
  return 0;
}

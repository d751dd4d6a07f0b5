/*
 * Makes up a playable round from numbers supplied by a draw function: skill tuning, card, ball
 * queue, deal, room and player behaviour. The configuration is assembled as JSON text, with
 * levels() writing the three levels of each skill, while the number lists go through
 * IntArrToParamString. SeededDraw supplies such a function from a seed; another source can take
 * its place, as all the randomness here starts from draw.
 */
#include "tools/replay/random_rounds.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "round/bingo_data_manger.h"
#include "tools/replay/sample_batch.h"

namespace bingo::tools {

namespace {

// Tenths as JSON number text: 15 -> "1.5".
std::string tenths(int v) {
  // The sign is set apart because -5 / 10 is 0 and would lose it; this way -5 gives "-0.5".
  std::string sign = v < 0 ? "-" : "";
  int a = v < 0 ? -v : v;
  return sign + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

// Three levels whose factor (in tenths) rises, falls or stays the same from one to the next.
std::string levels(const DrawInt& draw, int loTenths, int hiTenths, bool buff, bool choosing) {
  // From 1: a level charged at 0 energy lets a player stall or stretch a round without end.
  int upgrade = draw(1, 10);
  int shape = draw(0, 2);  // 0 rising, 1 falling, 2 equal
  int a = draw(loTenths, hiTenths), b = draw(loTenths, hiTenths), c = draw(loTenths, hiTenths);
  std::vector<int> f = {a, b, c};
  if (shape == 0) std::sort(f.begin(), f.end());
  // Sorting through reverse iterators puts the largest first: 10, 30, 20 becomes 30, 20, 10.
  if (shape == 1) std::sort(f.rbegin(), f.rend());
  // b and c are drawn even though they go unused here, so every shape takes the same number of
  // draws.
  if (shape == 2) f = {a, a, a};
  std::string out = "[";
  for (int i = 0; i < 3; ++i) {
    if (i) out += ",";
    out += "{\"upgrade\":" + std::to_string(upgrade) +
           ",\"effect\":" + tenths(f[static_cast<std::size_t>(i)]) +
           ",\"time\":" + (buff ? tenths(draw(10, 150)) : std::string("0")) +
           ",\"pause\":" + (choosing ? tenths(draw(10, 150)) : std::string("0")) + "}";
    // Adding at least 1 makes the cost rise strictly from level to level. The third can reach 10 +
    // 60 + 60 = 130.
    upgrade += draw(1, 60);
  }
  return out + "]";
}

}  // namespace

// The ranges are in the units each field needs: effects, times and room settings are drawn in
// tenths, so 10 to 30 means 1.0 to 3.0, and the bingo score in steps of 50 up to 2000.
RandomRound DrawRandomRound(const DrawInt& draw) {
  std::string skills = "[{\"type\":1,\"config\":" + levels(draw, 10, 30, true, false) +
                       "},{\"type\":2,\"config\":" + levels(draw, 10, 50, false, true) +
                       "},{\"type\":3,\"config\":" + levels(draw, 10, 30, false, true) +
                       "},{\"type\":4,\"config\":" + levels(draw, 10, 30, true, false) +
                       "},{\"type\":5,\"config\":" + levels(draw, 10, 200, false, false) + "}]";
  std::string addScore;
  for (int i = 0; i < 5; ++i) addScore += (i ? "," : "") + std::to_string(draw(0, 15));
  RandomRound r;
  r.entry.gameCfg = "{\"choose_config\":{\"id\":1,\"add_score\":[" + addScore +
                    "],\"skill_config\":" + skills + ",\"bingo_score\":" + std::to_string(draw(0, 40) * 50) +
                    "},\"all_configs\":[1]}";

  // A single draw seeds a second engine for both card and queue, so shuffling them takes no
  // further draws.
  std::mt19937 shuffle(static_cast<std::uint32_t>(draw(0, 1 << 30)));
  std::vector<int> card = ShuffledCard(shuffle);
  // Holds each ball from 1 to 75 exactly once before the shuffle, so no number is called twice.
  std::vector<int> queue(75);
  for (int n = 1; n <= 75; ++n) queue[static_cast<std::size_t>(n - 1)] = n;
  std::shuffle(queue.begin(), queue.end(), shuffle);
  std::vector<int> deal;
  // draw runs once for the count, then once per skill; kinds may repeat.
  for (int k = draw(1, 8); k > 0; --k) deal.push_back(draw(1, 5));
  std::vector<int> memory;
  // Picked by position from the card, so each number is on it, though the same one may come up
  // again.
  for (int k = draw(1, 12); k > 0; --k) memory.push_back(card[static_cast<std::size_t>(draw(0, 24))]);

  int room = draw(0, 2);  // none, a normal room, a speed room
  if (room > 0) {
    r.entry.room_extra_cfg = "{\"type\":" + std::string(room == 2 ? "3" : "1") +
                             ",\"ball_time\":" + tenths(draw(12, 30)) +
                             ",\"game_time\":" + tenths(draw(300, 1200)) + "}";
    // A speed round deals no spawn-speed skill: keep one the deal can give.
    if (room == 2 && std::all_of(deal.begin(), deal.end(), [](int t) { return t == 4; })) deal.push_back(1);
  }
  r.entry.queue = round::BingoDataManger::IntArrToParamString(queue);
  r.entry.chessboard = round::BingoDataManger::IntArrToParamString(card);
  r.entry.skill = round::BingoDataManger::IntArrToParamString(deal);
  r.entry.memory_skill = round::BingoDataManger::IntArrToParamString(memory);

  r.player.frameTime = 1.0f / 30.0f;
  r.player.daubAfter = static_cast<float>(draw(0, 50)) / 10.0f;
  r.player.useSkillsAtLevel = draw(0, 3);
  // With an even draw, one round in four is left early, at a frame up to 3600, which is 120 s at
  // 30 frames a second. The others get -1.
  r.player.exitAtFrame = draw(0, 3) == 0 ? draw(0, 3600) : -1;
  return r;
}

DrawInt SeededDraw(std::uint64_t seed) {
  // Copying a std::function copies what it captured; through the shared pointer all copies advance
  // one engine instead of each repeating the same numbers. It also keeps the engine alive after
  // this function returns.
  auto engine = std::make_shared<std::mt19937_64>(seed);
  // The distribution requires lo to be no greater than hi.
  return [engine](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*engine); };
}

}  // namespace bingo::tools

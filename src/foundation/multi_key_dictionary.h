#pragma once

#include <map>

namespace bingo::foundation {

// A two-level map: K1 to an inner map from K2 to V.
template <class K1, class K2, class V>
class MultiKeyDictionary {
 public:
  // The inner map of key1, made (empty) when key1 is new.
  std::map<K2, V>& operator[](const K1& key1) { return maps_[key1]; }

  bool ContainsKey(const K1& key1, const K2& key2) const {
    auto it = maps_.find(key1);
    return it != maps_.end() && it->second.count(key2) > 0;
  }
  bool ContainsKey(const K1& key1) const { return maps_.count(key1) > 0; }
  std::size_t size() const { return maps_.size(); }

 private:
  std::map<K1, std::map<K2, V>> maps_;
};

}  // namespace bingo::foundation

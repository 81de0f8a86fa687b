// The items of one list box: code page 437 strings addressed by zero-based
// position. They are kept in blocks of a few hundred, so that inserting at a
// position, or in sorted order, costs a walk over the blocks and a move
// inside one block instead of a move of the whole list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The list box's collation: letters compare without regard to case (ASCII
// letters only: code page 437 has no case rule for the others), ties are
// broken by the plain byte order, so the order is total.
inline int CompareListText(std::string_view a, std::string_view b) {
  auto fold = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
  };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = fold(static_cast<unsigned char>(a[i]));
    const unsigned char cb = fold(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int raw = a.compare(b);
  return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

class ListItems {
 public:
  static constexpr std::size_t kBlockSize = 512;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  const std::string& at(std::size_t pos) const {
    auto [block, offset] = locate(pos);
    return blocks_[block][offset];
  }

  void set(std::size_t pos, std::string text) {
    auto [block, offset] = locate(pos);
    blocks_[block][offset] = std::move(text);
  }

  // Inserts before `pos` (pos == size() appends); returns pos.
  std::size_t insert(std::size_t pos, std::string text) {
    if (blocks_.empty()) blocks_.emplace_back();
    std::size_t block = 0;
    std::size_t offset = pos;
    while (block + 1 < blocks_.size() && offset > blocks_[block].size()) {
      offset -= blocks_[block].size();
      ++block;
    }
    auto& items = blocks_[block];
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(offset), std::move(text));
    ++count_;
    if (items.size() >= 2 * kBlockSize) split(block);
    return pos;
  }

  // The position at which `text` goes to keep an ascending (or descending)
  // list in order: after every item that compares equal.
  std::size_t sortedPosition(std::string_view text, bool descending = false) const {
    auto before = [&](const std::string& item) {  // item stays before text
      const int c = CompareListText(item, text);
      return descending ? c >= 0 : c <= 0;
    };
    // The first block whose first item no longer stays before the text; the
    // text goes into the block ahead of it.
    const auto firstAfter = std::partition_point(
        blocks_.begin(), blocks_.end(), [&](const auto& items) { return before(items.front()); });
    if (firstAfter == blocks_.begin()) return 0;
    const auto block = firstAfter - 1;
    std::size_t pos = 0;
    for (auto it = blocks_.begin(); it != block; ++it) pos += it->size();
    return pos + static_cast<std::size_t>(
                     std::partition_point(block->begin(), block->end(), before) - block->begin());
  }

  void erase(std::size_t pos) {
    auto [block, offset] = locate(pos);
    auto& items = blocks_[block];
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(offset));
    --count_;
    if (items.empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
  }

  void clear() {
    blocks_.clear();
    count_ = 0;
  }

 private:
  std::pair<std::size_t, std::size_t> locate(std::size_t pos) const {
    std::size_t block = 0;
    while (pos >= blocks_[block].size()) {
      pos -= blocks_[block].size();
      ++block;
    }
    return {block, pos};
  }

  void split(std::size_t block) {
    auto& items = blocks_[block];
    std::vector<std::string> tail(std::make_move_iterator(items.begin() + kBlockSize),
                                  std::make_move_iterator(items.end()));
    items.resize(kBlockSize);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
  }

  std::vector<std::vector<std::string>> blocks_;  // never an empty block
  std::size_t count_ = 0;
};

}  // namespace platform

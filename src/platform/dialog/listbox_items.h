// The items of one list box: the program's texts addressed by zero-based
// position. They are kept in blocks of one to two hundred, with the blocks'
// counts in a Fenwick tree: inserting at a position, or in sorted order,
// costs a few steps through the tree and a move inside one block instead of
// a move of the whole list. Their bytes come from a pool of the list's own,
// which gives its memory back whole when the list is emptied or goes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/sort_key.h"

namespace platform {

// The list box's collation: texts compare by their characters' sort keys
// (letters without regard to case or accents), and texts that are equal so
// by their bytes, so the order is total.
inline int CompareListText(std::string_view a, std::string_view b) {
  const int byKeys = CompareSortKeys(a, b);
  if (byKeys != 0) return byKeys;
  const int raw = a.compare(b);
  return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

class ListItems {
 public:
  static constexpr std::size_t kBlockSize = 128;

  ListItems() = default;
  ListItems(const ListItems&) = delete;
  ListItems& operator=(const ListItems&) = delete;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  std::string_view at(std::size_t pos) const {
    auto [block, offset] = locate(pos);
    return blocks_[block][offset];
  }

  void set(std::size_t pos, std::string_view text) {
    auto [block, offset] = locate(pos);
    blocks_[block][offset].assign(text);
  }

  // Inserts before `pos` (pos == size() appends); returns pos.
  std::size_t insert(std::size_t pos, std::string_view text) {
    if (blocks_.empty()) {
      blocks_.emplace_back();
      rebuildCounts();
    }
    auto [block, offset] =
        pos == count_ ? std::pair{blocks_.size() - 1, blocks_.back().size()} : locate(pos);
    auto& items = blocks_[block];
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(offset), Item(text, &pool_));
    ++count_;
    addToCount(block, 1);
    if (items.size() >= 2 * kBlockSize) split(block);
    return pos;
  }

  // Appends `texts` in their order, a block at a time: what filling an
  // empty list in one go costs.
  void append(std::span<const std::string_view> texts) {
    for (std::size_t first = 0; first < texts.size(); first += kBlockSize) {
      auto& items = blocks_.emplace_back();
      const std::size_t last = std::min(first + kBlockSize, texts.size());
      items.reserve(last - first);
      for (std::size_t i = first; i < last; ++i) items.emplace_back(texts[i], &pool_);
    }
    count_ += texts.size();
    rebuildCounts();
  }

  // The position at which `text` goes to keep an ascending (or descending)
  // list in order: after every item that compares equal.
  std::size_t sortedPosition(std::string_view text, bool descending = false) const {
    auto before = [&](const Item& item) {  // item stays before text
      const int c = CompareListText(item, text);
      return descending ? c >= 0 : c <= 0;
    };
    // The first block whose first item no longer stays before the text; the
    // text goes into the block ahead of it.
    const auto firstAfter = std::partition_point(
        blocks_.begin(), blocks_.end(), [&](const auto& items) { return before(items.front()); });
    if (firstAfter == blocks_.begin()) return 0;
    const auto block = static_cast<std::size_t>(firstAfter - blocks_.begin()) - 1;
    const auto& items = blocks_[block];
    return countBefore(block) +
           static_cast<std::size_t>(std::partition_point(items.begin(), items.end(), before) -
                                    items.begin());
  }

  void erase(std::size_t pos) {
    auto [block, offset] = locate(pos);
    auto& items = blocks_[block];
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(offset));
    --count_;
    if (items.empty()) {
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
      rebuildCounts();
    } else {
      addToCount(block, -1);
    }
  }

  void clear() {
    blocks_.clear();
    counts_.clear();
    count_ = 0;
    pool_.release();
  }

 private:
  using Item = std::pmr::string;

  // The item counts of the blocks as a Fenwick tree (counts_[i] covers the
  // blocks i - lowbit(i) + 1 .. i, counting from 1), so that finding a
  // position's block and a block's first position take a few steps, not a
  // walk over every block.
  void rebuildCounts() {
    counts_.assign(blocks_.size() + 1, 0);
    for (std::size_t i = 1; i < counts_.size(); ++i) {
      counts_[i] += blocks_[i - 1].size();
      const std::size_t parent = i + (i & (~i + 1));
      if (parent < counts_.size()) counts_[parent] += counts_[i];
    }
  }

  void addToCount(std::size_t block, int delta) {
    for (std::size_t i = block + 1; i < counts_.size(); i += i & (~i + 1))
      counts_[i] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(counts_[i]) + delta);
  }

  std::size_t countBefore(std::size_t block) const {
    std::size_t sum = 0;
    for (std::size_t i = block; i > 0; i -= i & (~i + 1)) sum += counts_[i];
    return sum;
  }

  // The block holding `pos` and the offset in it.
  std::pair<std::size_t, std::size_t> locate(std::size_t pos) const {
    std::size_t index = 0;  // blocks wholly before pos
    std::size_t step = 1;
    while (step * 2 < counts_.size()) step *= 2;
    for (; step > 0; step /= 2) {
      if (index + step < counts_.size() && counts_[index + step] <= pos) {
        index += step;
        pos -= counts_[index];
      }
    }
    return {index, pos};
  }

  void split(std::size_t block) {
    auto& items = blocks_[block];
    std::vector<Item> tail(std::make_move_iterator(items.begin() + kBlockSize),
                           std::make_move_iterator(items.end()));
    items.resize(kBlockSize);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
    rebuildCounts();
  }

  // Thousands of names, each a piece of its own among the program's other
  // allocations, would leave the heap in pieces that it cannot give back
  // once they are freed: every further list would cost more. Declared
  // first, it goes after the items.
  std::pmr::unsynchronized_pool_resource pool_;
  std::vector<std::vector<Item>> blocks_;  // never an empty block
  std::vector<std::size_t> counts_;
  std::size_t count_ = 0;
};

}  // namespace platform

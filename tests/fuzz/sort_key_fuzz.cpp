// The list's order over any three texts: a text sorts as itself; swapping
// two turns the answer round; the order is transitive; texts of one case
// fold sort as one; and the keys written once, compared byte by byte,
// give the order that comparing the texts gives.
#include "fuzz_support.h"
#include "platform/text/fold.h"
#include "platform/text/sort_key.h"

namespace {

int Sign(int value) {
  return (value > 0) - (value < 0);
}

std::string KeyOf(std::string_view text) {
  std::string key = "k";  // the keys are appended to what is there
  platform::AppendSortKey(text, key);
  return key;
}

std::u32string Folded(std::string_view text) {
  std::u32string out;
  platform::ForEachFold(text, [&](char32_t c) { out.push_back(c); });
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> texts = fuzz::Split(fuzz::Bytes(data, size), 3);
  const std::string joined(fuzz::Bytes(data, size));
  using platform::CompareSortKeys;
  for (const std::string& a : texts) {
    fuzz::Check(CompareSortKeys(a, a) == 0, "a text does not sort as itself", a);
    for (const std::string& b : texts) {
      const int ab = Sign(CompareSortKeys(a, b));
      fuzz::Check(ab == -Sign(CompareSortKeys(b, a)), "swapping two texts does not turn the order",
                  joined);
      fuzz::Check(ab == Sign(KeyOf(a).compare(KeyOf(b))),
                  "the keys compared byte by byte disagree with the texts' order", joined);
      if (Folded(a) == Folded(b))
        fuzz::Check(ab == 0, "texts of one case fold do not sort as one", joined);
      for (const std::string& c : texts)
        if (ab <= 0 && Sign(CompareSortKeys(b, c)) <= 0)
          fuzz::Check(Sign(CompareSortKeys(a, c)) <= 0, "the order is not transitive", joined);
    }
  }
  return 0;
}

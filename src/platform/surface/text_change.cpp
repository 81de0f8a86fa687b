// Telling a reader what changed in the surface's text, so that it speaks
// what a sighted user sees change: a page from its title, never a tick
// that happened to come with it.
#include "platform/surface/text_change.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Everything between the common start and the common end.
TextChange CharactersChanged(const QString& before, const QString& after) {
  const auto shorter = std::min(before.size(), after.size());
  qsizetype prefix = 0;
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  return {static_cast<int>(prefix), before.mid(prefix, before.size() - prefix - suffix),
          after.mid(prefix, after.size() - prefix - suffix)};
}

// The first row told of a change of several rows: the first changed row of
// the first paragraph (rows between rows blank before and after) in which
// several rows changed, else the first changed row.
qsizetype FirstRowTold(const QStringList& before, const QStringList& after,
                       const std::vector<qsizetype>& changed) {
  std::vector<int> paragraph(static_cast<std::size_t>(before.size()));
  int number = 0;
  for (qsizetype row = 0; row < before.size(); ++row) {
    if (before[row].isEmpty() && after[row].isEmpty()) ++number;
    paragraph[static_cast<std::size_t>(row)] = number;
  }
  const auto shared =
      std::adjacent_find(changed.begin(), changed.end(), [&](qsizetype a, qsizetype b) {
        return paragraph[static_cast<std::size_t>(a)] == paragraph[static_cast<std::size_t>(b)];
      });
  return shared != changed.end() ? *shared : changed.front();
}

}  // namespace

std::optional<TextChange> ChangeToTell(QString* told, const QString& now) {
  if (*told == now) return std::nullopt;
  const QStringList before = told->split(QLatin1Char('\n'));
  const QStringList after = now.split(QLatin1Char('\n'));
  std::vector<qsizetype> changed;
  if (before.size() == after.size()) {
    for (qsizetype row = 0; row < before.size(); ++row) {
      if (before[row] != after[row]) changed.push_back(row);
    }
  }
  // One row changed, or rows came or went with the window's size.
  if (changed.size() <= 1) {
    TextChange change = CharactersChanged(*told, now);
    *told = now;
    return change;
  }
  const qsizetype first = FirstRowTold(before, after, changed);
  const qsizetype count = changed.back() - first + 1;
  TextChange change;
  for (qsizetype row = 0; row < first; ++row)
    change.position += static_cast<int>(before[row].size()) + 1;
  change.removed = before.mid(first, count).join(QLatin1Char('\n'));
  change.inserted = after.mid(first, count).join(QLatin1Char('\n'));
  *told = (before.mid(0, first) + after.mid(first)).join(QLatin1Char('\n'));
  return change;
}

}  // namespace platform

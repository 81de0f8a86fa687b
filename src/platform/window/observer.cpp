/*
 * Keeps one observer pointer that is never null, so callers need no check.
 */
#include "platform/window/observer.h"

namespace platform {
namespace {

Observer none;
Observer* current = &none;

}  // namespace

Observer& observer() {
  return *current;
}

void SetObserver(Observer* replacement) {
  current = replacement ? replacement : &none;
}

}  // namespace platform

/*
 * Lets tests steer the platform through the state that seams() returns: setters store values or
 * drivers there, and the record getters return references to its live lists, which callers can
 * also clear.
 */
#include "platform/testing.h"

#include "platform/internal.h"

namespace platform_testing {

using platform::seams;

void Reset() {
  // Taken out first, since the next assignment replaces the whole state.
  auto modules = std::move(seams().modules);
  seams() = platform::Seams{};
  seams().modules = std::move(modules);  // handles given out stay valid
}

void SetClock(const DATETIME& now) {
  seams().clock = now;
}
void UseRealClock() {
  seams().clock.reset();
}

// A fixed country and a named locale exclude each other: setting either clears the other.
void SetCountryInfo(const COUNTRYINFO& info) {
  seams().country = info;
  seams().countryLocale.clear();
}
void SetCountryLocale(const char* localeName) {
  seams().country.reset();
  seams().countryLocale = localeName;
}
void UseSystemCountry() {
  seams().country.reset();
  seams().countryLocale.clear();
}
int CountryRequests() {
  return seams().countryRequests;
}

void SetProfilePath(const std::string& path) {
  seams().profilePath = path;
}

void AnswerMessageBoxes(USHORT answer) {
  seams().answerMessageBoxes = true;
  seams().messageBoxAnswer = answer;
}
std::vector<MessageBoxRecord>& MessageBoxes() {
  return seams().messageBoxes;
}

std::vector<USHORT>& Alarms() {
  // Asking for the list also turns recording on, so call this before the alarms to be checked.
  seams().recordAlarms = true;
  return seams().alarms;
}

void SetDialogDriver(DialogDriver driver) {
  seams().dialogDriver = std::move(driver);
}
void SetIdleDriver(IdleDriver driver) {
  seams().idleDriver = std::move(driver);
}
void SetTimerLimit(int limit) {
  seams().timerLimit = limit;
}
void SetAdapterKind(USHORT adapter) {
  seams().adapterKind = adapter;
}

void RecordMessages(bool on) {
  seams().recordMessages = on;
}
std::vector<MessageRecord>& RecordedMessages() {
  return seams().messages;
}

HMODULE RegisterModule(const ResourceDirectory* resources) {
  seams().modules.push_back(resources);
  // The handle is the list's new size: 1 for the first module, 2 for the second.
  return static_cast<HMODULE>(seams().modules.size());
}

}  // namespace platform_testing

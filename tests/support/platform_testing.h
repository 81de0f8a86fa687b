// The test host: what a test sets in place of the machine (the clock, the
// country, the profile's place, message boxes, alarms, timers, assistive
// technology), and what it watches of the window system through the hooks
// any program may set (messages, dialogs starting, loops waiting). Only test
// executables link it; the product runs on the real host, sets no hook, and
// has none of this.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/host/host.h"
#include "platform/win.h"

class QAccessibleTextUpdateEvent;

namespace platform_testing {

// Installs the test host with its defaults: the clock at 15 January 2025
// 10:00:00, the country of en_US, the profile where the environment puts it,
// message boxes answered with OK and recorded, alarms recorded, nothing
// watched, "/" the one drive.
void Reset();

// DosGetDateTime returns this moment until the clock is set again.
void SetClock(const DATETIME& now);

// DosGetCtryInfo answers from these settings, or from a named locale as the
// system's own would be read ("de_DE"); the count of requests is kept.
void SetCountryInfo(const COUNTRYINFO& info);
void SetCountryLocale(const char* localeName);
int CountryRequests();

// Where the profile store lives.
void SetProfilePath(const std::string& path);
std::string ProfilePath();

// Message boxes are recorded and answered (the default), or shown for real.
using MessageBoxRecord = platform::MessageBoxRequest;
void AnswerMessageBoxes(USHORT answer = MBID_OK);
void ShowMessageBoxes();
std::vector<MessageBoxRecord>& MessageBoxes();

// A call on a volume that did not answer at once is waited for until it
// answers (the default: a busy machine may make any call slow), or given up
// at once, as the user gives up at the box; each given up is recorded as
// "wait <volume>" among the user's events.
void GiveUpWaitingForVolumes(bool giveUp = true);

// Alarms are recorded, never sounded.
std::vector<USHORT>& Alarms();

// What the user heard and saw, in order: "alarm <kind>", "box <text>" and
// "wait <volume>".
std::vector<std::string>& UserEvents();

// Called with the dialog once a modal dialog has started; it drives the
// dialog by messages or key presses and dismisses it.
using DialogDriver = std::function<void(HWND hwndDlg)>;
void SetDialogDriver(DialogDriver driver);

// Called once, the first time the message loop would wait for input; the
// start-up path of the program can then be driven in-process.
using IdleDriver = std::function<void()>;
void SetIdleDriver(IdleDriver driver);
// How many times a loop has waited for input since the last Reset().
int Waits();

// Hears every change of a window's text told to assistive technology, as a
// reader would (an offscreen display has none). Empty: nobody hears.
using AnnouncementWatcher = std::function<void(const QAccessibleTextUpdateEvent&)>;
void WatchAnnouncements(AnnouncementWatcher watcher);

// Delivers Qt's pending events and every queued message and paint, without
// waiting: the window system's own modal loop, until it would wait. A
// WM_QUIT ends it as it ends any modal loop, and stays queued for the loop
// that owns it.
void Pump();

// Timers beyond this many fail to start.
void SetTimerLimit(int limit);

// The adapter kind that VioGetConfig reports.
void SetAdapterKind(USHORT adapter);

// The drives' mount paths, drive 1 first ("/" alone until set). The file
// services then start afresh: the current drive is the one that holds the
// process's working directory, each other drive at its root.
void SetDriveRoots(std::vector<std::string> roots);
// The same paths changed as when volumes are mounted or unmounted while the
// program runs: DosQCurDisk finds them, and the drives that stay keep their
// directories.
void MountDrives(std::vector<std::string> roots);

// Every message sent to a window procedure, and every one the queue hands
// out (posted), in order.
struct MessageRecord {
  HWND hwnd;
  USHORT msg;
  MPARAM mp1;
  MPARAM mp2;
  bool posted;
};
void RecordMessages(bool on);
std::vector<MessageRecord>& RecordedMessages();

}  // namespace platform_testing

// Waiting for a volume that does not answer, as the product waits: the
// loop goes on, no input reaches the windows behind, and the box that names
// the volume gives up on a key; an answer ends the wait and takes the box.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/host/host.h"
#include "platform/window/records.h"
#include "platform/window/volume_wait.h"
#include "support/dialog_items.h"
#include "support/platform_testing.h"

namespace {

// A call that answers when the test says, from any thread.
class TestWait final : public platform::VolumeWait {
 public:
  const std::string& Volume() const override { return volume_; }
  bool Answered() const override { return answered_; }
  void WakeOnAnswer(std::function<void()> wake) override {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
  }
  void Answer() {
    answered_ = true;
    std::lock_guard lock(mutex_);
    if (wake_) wake_();
  }

 private:
  const std::string volume_ = "/media/Caf\xC3\xA9";
  std::atomic<bool> answered_{false};
  std::mutex mutex_;
  std::function<void()> wake_;
};

// What a window's timer does at each tick, as the clock line's does.
std::function<void(int tick)> onTick;

MRESULT TickingProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  static int ticks = 0;
  if (msg == WM_TIMER && onTick) onTick(++ticks);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class VolumeWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_testing::Reset();
    platform::Window record;
    record.parent = HWND_DESKTOP;
    record.proc = TickingProc;
    clock_ = platform::CreateWindowRecord(std::move(record), MPVOID);
    ASSERT_NE(clock_, NULLHANDLE);
    behind_.show();
    behind_.activateWindow();
    behind_.setFocus();
  }
  void TearDown() override {
    onTick = nullptr;
    WinDestroyWindow(clock_);
  }

  // Once the box that names the volume shows, `act` has it.
  static void WhenTheBoxShows(std::function<void(QMessageBox*)> act) {
    auto* look = new QTimer;
    QObject::connect(look, &QTimer::timeout, [look, act] {
      if (QMessageBox* box = dialog_items::ShownMessageBox()) {
        look->deleteLater();
        look->stop();
        act(box);
      }
    });
    look->start(5);
  }

  HWND clock_ = NULLHANDLE;
  QLineEdit behind_;  // the window the user was typing into
  TestWait wait_;
};

TEST_F(VolumeWaitTest, TheClockGoesOnAndKeysNeverReachTheWindowBehind) {
  ASSERT_NE(WinStartTimer(0, clock_, 1, 10), 0);
  int ticks = 0;
  onTick = [&](int tick) {
    ticks = tick;
    if (tick == 3) QTest::keyClicks(&behind_, "typed");
    if (tick == 6) wait_.Answer();
  };
  EXPECT_TRUE(platform::WaitInLoop(wait_, 60000));
  WinStopTimer(0, clock_, 1);
  EXPECT_GE(ticks, 6);
  EXPECT_EQ(behind_.text(), "");
  EXPECT_EQ(dialog_items::ShownMessageBox(), nullptr) << "a box for a wait nobody noticed";
  QTest::keyClicks(&behind_, "after");
  EXPECT_EQ(behind_.text(), "after");
}

TEST_F(VolumeWaitTest, TheBoxNamesTheVolumeAndEscapeStopsWaiting) {
  QString title, text;
  WhenTheBoxShows([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    QTest::keyClicks(&behind_, "typed");
    QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_FALSE(platform::WaitInLoop(wait_, 0));
  EXPECT_EQ(title, QString::fromUtf8("/media/Caf\xC3\xA9"));
  EXPECT_EQ(text, QString::fromUtf8("/media/Caf\xC3\xA9 does not answer."));
  EXPECT_EQ(behind_.text(), "");
  EXPECT_EQ(dialog_items::ShownMessageBox(), nullptr);
}

TEST_F(VolumeWaitTest, AnAnswerFromTheCallsThreadEndsTheWaitAndTakesTheBox) {
  std::thread answering;
  WhenTheBoxShows([&](QMessageBox*) { answering = std::thread([&] { wait_.Answer(); }); });
  EXPECT_TRUE(platform::WaitInLoop(wait_, 0));
  answering.join();
  EXPECT_EQ(dialog_items::ShownMessageBox(), nullptr);
}

}  // namespace

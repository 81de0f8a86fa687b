#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/surface/surface.h"
#include "platform/surface/surface_widget.h"
#include "platform/window/records.h"
#include "support/platform_testing.h"
#include "support/text_pieces.h"
#include "vio_support.h"

namespace {

using vio_test::Count;
using vio_test::ProcessEvents;
using vio_test::ReadChars;
using vio_test::ShownWindow;

constexpr USHORT kAll = 0xFFFF;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 17;

// A surface shown in a window of 25 x 10 whole cells.
class ShownSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_testing::Reset();
    ASSERT_EQ(VioCreatePS(&hvps, 98, 255, 0, 1, NULLHANDLE), NO_ERROR);
    ASSERT_EQ(VioSetDeviceCellSize(kCellHeight, kCellWidth, hvps), NO_ERROR);
    window = std::make_unique<ShownWindow>(QSize(25 * kCellWidth, 10 * kCellHeight));
    ASSERT_EQ(VioAssociate(window->hwnd, hvps), NO_ERROR);
    Clear(' ', 0x1F);
    ProcessEvents();
    Paints().clear();
  }
  void TearDown() override {
    window.reset();
    VioDestroyPS(hvps);
  }

  void Clear(char ch, BYTE attr) {
    const BYTE cell[2] = {static_cast<BYTE>(ch), attr};
    ASSERT_EQ(VioScrollUp(0, 0, kAll, kAll, kAll, cell, hvps), NO_ERROR);
  }
  void Write(const std::string& text, USHORT row, USHORT col) {
    ASSERT_EQ(VioWrtCharStr(text.data(), static_cast<USHORT>(text.size()), row, col, hvps),
              NO_ERROR);
  }
  std::vector<QRegion>& Paints() { return window->recorder.paints; }
  // What was repainted since the last look, as one region.
  QRegion Repainted() {
    ProcessEvents();
    QRegion all;
    for (const QRegion& region : Paints()) all += region;
    Paints().clear();
    return all;
  }
  static QRect Cells(int row, int col, int rows, int cols) {
    return {col * kCellWidth, row * kCellHeight, cols * kCellWidth, rows * kCellHeight};
  }

  HVPS hvps = NULLHANDLE;
  std::unique_ptr<ShownWindow> window;
};

TEST_F(ShownSurface, AssociationShowsTheSurfaceInItsWindow) {
  EXPECT_EQ(platform::FindWindow(window->hwnd)->surface, hvps);
  EXPECT_EQ(platform::SurfaceOf(window->hwnd), hvps);
}

TEST_F(ShownSurface, AWriteRepaintsOnlyTheCellsItChanged) {
  Write("01-05-2025  12:34:55", 1, 0);
  Repainted();
  Write("01-05-2025  12:34:56", 1, 0);  // one digit differs
  EXPECT_EQ(Repainted(), QRegion(Cells(1, 19, 1, 1)));
  Write("21-06-2025  12:34:56", 1, 0);  // the first and fourth to fifth differ
  EXPECT_EQ(Repainted(), QRegion(Cells(1, 0, 1, 5)));
}

TEST_F(ShownSurface, AWriteThatChangesNothingRepaintsNothing) {
  Write("Next holiday - ", 6, 0);
  Repainted();
  Write("Next holiday - ", 6, 0);
  Write("   ", 0, 0);  // blanks over blanks
  const BYTE fill[2] = {' ', 0x1F};
  ASSERT_EQ(VioScrollUp(7, 0, kAll, kAll, kAll, fill, hvps), NO_ERROR);  // the same fill again
  ProcessEvents();
  EXPECT_TRUE(Paints().empty());
}

TEST_F(ShownSurface, CellsOutsideTheWindowRepaintNothing) {
  Write("far below", 60, 0);
  Write("far right", 2, 100);
  ProcessEvents();
  EXPECT_TRUE(Paints().empty());
  Write("0123456789", 2, 20);  // half inside
  EXPECT_EQ(Repainted(), QRegion(Cells(2, 20, 1, 5)));
  EXPECT_EQ(ReadChars(hvps, 2, 20, 10), "0123456789");
}

TEST_F(ShownSurface, AClearRepaintsTheVisibleCellsAsOneRectangle) {
  Clear(' ', 0x2E);
  ProcessEvents();
  ASSERT_EQ(Paints().size(), 1u);
  EXPECT_EQ(Paints()[0], QRegion(Cells(0, 0, 10, 25)));
}

TEST_F(ShownSurface, TheWritesOfAPaintReachTheScreenWhenThePaintEnds) {
  const HPS hps = WinBeginPaint(window->hwnd, NULLHANDLE, nullptr);
  Clear(' ', 0x1F);
  Write("xyz", 3, 0);
  ProcessEvents();
  EXPECT_TRUE(Paints().empty());
  WinEndPaint(hps);
  EXPECT_EQ(Repainted(), QRegion(Cells(3, 0, 1, 3)));
}

TEST_F(ShownSurface, APaintRepaintsOnlyWhatItsWritesChangedInTheEnd) {
  struct Case {
    const char* what;
    std::function<void()> writes;
    QRegion repainted;
  };
  const std::vector<Case> cases = {
      {"the same text again", [&] { Write("12:34:56", 1, 12); }, {}},
      {"one digit more", [&] { Write("12:34:57", 1, 12); }, QRegion(Cells(1, 19, 1, 1))},
      {"a cell changed and changed back",
       [&] {
         Write("12:34:56", 1, 12);
         Write("x", 5, 5);
         Write(" ", 5, 5);
       },
       {}},
      {"other colours and back",
       [&] {
         Clear(' ', 0x2E);
         Clear(' ', 0x1F);
         Write("12:34:56", 1, 12);
       },
       {}},
  };
  for (const Case& c : cases) {
    Write("12:34:56", 1, 12);
    Repainted();
    const HPS hps = WinBeginPaint(window->hwnd, NULLHANDLE, nullptr);
    Clear(' ', 0x1F);
    c.writes();
    WinEndPaint(hps);
    EXPECT_EQ(Repainted(), c.repainted) << c.what;
  }
}

// Qt may paint while the writes of a paint are held back (a message box
// opened from the paint runs the loop): the screen then shows the cells as
// they were at that moment, and the end of the paint must mend it.
TEST_F(ShownSurface, CellsShownDuringAPaintAreMendedAtItsEnd) {
  const QRect cell = Cells(2, 0, 1, 1);
  const QRect half(cell.topLeft(), QSize(kCellWidth / 2, kCellHeight));
  struct Case {
    const char* what;
    QRect shownMeanwhile;
    bool writtenBack;
    QRegion repainted;
  };
  const Case cases[] = {
      {"shown whole, written back", cell, true, QRegion(cell)},
      {"shown whole, kept", cell, false, {}},
      {"shown in half, written back", half, true, QRegion(cell)},
      {"shown in half, kept", half, false, QRegion(cell)},
  };
  for (const Case& c : cases) {
    const HPS hps = WinBeginPaint(window->hwnd, NULLHANDLE, nullptr);
    Write("x", 2, 0);
    window->widget->repaint(c.shownMeanwhile);
    ASSERT_EQ(Paints().size(), 1u) << c.what;
    Paints().clear();
    Write(c.writtenBack ? " " : "x", 2, 0);
    WinEndPaint(hps);
    EXPECT_EQ(Repainted(), c.repainted) << c.what;
    Write(" ", 2, 0);
    Repainted();
  }
}

TEST_F(ShownSurface, ACellCutByTheWindowsEdgeIsKnownOncePaintedAsFarAsItShows) {
  ShownWindow cut(QSize(25 * kCellWidth + kCellWidth / 2, 10 * kCellHeight));
  ASSERT_EQ(VioAssociate(cut.hwnd, hvps), NO_ERROR);
  Write("x", 2, 25);
  ProcessEvents();
  cut.recorder.paints.clear();
  const HPS hps = WinBeginPaint(cut.hwnd, NULLHANDLE, nullptr);
  Clear(' ', 0x1F);
  Write("x", 2, 25);
  WinEndPaint(hps);
  ProcessEvents();
  EXPECT_TRUE(cut.recorder.paints.empty());
}

// A block of cells written during a paint, then shown over `area` before
// the paint ends: the end repaints the cells of the block that the area did
// not cover as far as the window shows them. The window cuts column 25.
TEST_F(ShownSurface, APaintedAreaMakesKnownTheCellsItCoversWhole) {
  const QSize size(25 * kCellWidth + kCellWidth / 2, 10 * kCellHeight);
  ShownWindow cut(size);
  ASSERT_EQ(VioAssociate(cut.hwnd, hvps), NO_ERROR);
  const QRect block(22 * kCellWidth, 0, 3 * kCellWidth + kCellWidth / 2, 3 * kCellHeight);
  auto shown = [&](const QRect& cells) { return QRegion(cells & QRect(QPoint(0, 0), size)); };
  struct Case {
    const char* what;
    QRect area;
    QRegion repainted;
  };
  const Case cases[] = {
      {"the block as the window shows it", block, {}},
      {"past the window's edge", block.adjusted(0, 0, 4 * kCellWidth, 0), {}},
      {"a pel short of the edge", block.adjusted(0, 0, -1, 0), shown(Cells(0, 25, 3, 1))},
      {"a pel short on the left", block.adjusted(1, 0, 0, 0), shown(Cells(0, 22, 3, 1))},
      {"a pel short at the bottom", block.adjusted(0, 0, 0, -1), shown(Cells(2, 22, 1, 4))},
      {"half a cell in from the top", block.adjusted(0, kCellHeight / 2, 0, 0),
       shown(Cells(0, 22, 1, 4))},
      {"nothing", QRect(), shown(Cells(0, 22, 3, 4))},
  };
  for (const Case& c : cases) {
    Clear(' ', 0x1F);
    ProcessEvents();
    cut.recorder.paints.clear();
    const HPS hps = WinBeginPaint(cut.hwnd, NULLHANDLE, nullptr);
    for (USHORT row = 0; row < 3; ++row) Write("abcd", row, 22);
    platform::SurfacePainted(hvps, c.area, size);
    WinEndPaint(hps);
    ProcessEvents();
    QRegion repainted;
    for (const QRegion& region : cut.recorder.paints) repainted += region;
    EXPECT_EQ(repainted, c.repainted) << c.what;
  }
}

TEST_F(ShownSurface, ANewCellSizeRepaintsTheWholeWindow) {
  ASSERT_EQ(VioSetDeviceCellSize(12, 8, hvps), NO_ERROR);
  EXPECT_EQ(Repainted(), QRegion(window->widget->rect()));
  ASSERT_EQ(VioSetDeviceCellSize(0, 8, hvps), ERROR_VIO_INVALID_PARMS);
  ASSERT_EQ(VioSetDeviceCellSize(12, 8, hvps), NO_ERROR);  // no change
  ProcessEvents();
  EXPECT_TRUE(Paints().empty());
}

TEST_F(ShownSurface, TheAccessibleTextIsTheVisibleRows) {
  Write("Wednesday, 12-31-2024  11:59:58 pm", 1, 0);  // wider than the window
  Write("     December 2024", 3, 0);
  Write("Next holiday - ", 9, 0);
  Write("hidden", 10, 0);  // the row below the window

  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window->widget);
  ASSERT_NE(accessible, nullptr);
  QAccessibleTextInterface* text = accessible->textInterface();
  ASSERT_NE(text, nullptr);
  const QString shown = text->text(0, text->characterCount());
  EXPECT_EQ(shown, QStringLiteral("\nWednesday, 12-31-2024  11\n\n     December 2024\n\n\n\n\n\n"
                                  "Next holiday -"));
  const QStringList lines = shown.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 10);
  for (USHORT row = 0; row < 10; ++row) {
    std::string cells = ReadChars(hvps, row, 0, 25);
    cells.erase(cells.find_last_not_of(' ') + 1);
    EXPECT_EQ(lines[row].toStdString(), cells) << "row " << row;
  }
  EXPECT_EQ(accessible->text(QAccessible::Value), shown);
  EXPECT_EQ(platform::SurfaceAccessibleText(hvps), shown);
  // A text that is read, not edited, of one line a row, named as its window.
  EXPECT_EQ(accessible->role(), QAccessible::EditableText);
  EXPECT_TRUE(accessible->state().readOnly);
  EXPECT_TRUE(accessible->state().multiLine);
  window->widget->setWindowTitle(QStringLiteral("Calendar window"));
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Calendar window"));
  int start = 0;
  int end = 0;
  EXPECT_EQ(text->textAtOffset(shown.indexOf(QLatin1String("December")), QAccessible::LineBoundary,
                               &start, &end),
            QStringLiteral("     December 2024\n"));
  // The text starts with a line break, at which Qt's own word loops.
  text_pieces::ExpectReadAsPieces(*text, shown);
}

// A reader that starts listening reads the text as it then is: what a tick
// changes after that is all it is told, never the whole text again.
TEST_F(ShownSurface, AReaderThatStartsListeningIsToldOnlyWhatChangesFromThen) {
  Write("12:34:55", 1, 12);
  ProcessEvents();  // nobody listens, nothing is told
  std::vector<std::pair<QString, QString>> updates;
  platform_testing::WatchAnnouncements([&](const QAccessibleTextUpdateEvent& event) {
    updates.emplace_back(event.textRemoved(), event.textInserted());
  });
  QAccessible::setActive(true);  // as the accessibility bridge does when a reader arrives
  QAccessible::setActive(false);
  Write("12:34:56", 1, 12);
  ProcessEvents();
  platform_testing::WatchAnnouncements({});
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].first, QStringLiteral("5"));
  EXPECT_EQ(updates[0].second, QStringLiteral("6"));
}

TEST_F(ShownSurface, AssistiveTechnologyHearsOfChangedVisibleRows) {
  struct Update {
    QObject* object;
    int position;
    QString removed;
    QString inserted;
  };
  std::vector<Update> updates;
  platform_testing::WatchAnnouncements([&](const QAccessibleTextUpdateEvent& event) {
    updates.push_back(
        {event.object(), event.changePosition(), event.textRemoved(), event.textInserted()});
  });

  Write("12:34:55", 1, 12);
  ProcessEvents();
  Write("12:34:56", 1, 12);
  ProcessEvents();
  Write("12:34:56", 1, 12);  // no change, no update
  Write("invisible", 40, 0);
  ProcessEvents();
  // A paint clears and writes the same text again: nothing to tell.
  Clear(' ', 0x1F);
  Write("12:34:56", 1, 12);
  ProcessEvents();
  platform_testing::WatchAnnouncements({});

  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].object, window->widget);
  // Nobody was told anything before: the first update is all the text.
  EXPECT_EQ(updates[0].position, 0);
  EXPECT_EQ(updates[0].inserted, QStringLiteral("\n            12:34:55\n\n\n\n\n\n\n\n"));
  EXPECT_EQ(updates[1].position, 1 + 12 + 7);
  EXPECT_EQ(updates[1].removed, QStringLiteral("5"));
  EXPECT_EQ(updates[1].inserted, QStringLiteral("6"));
}

// A new page (a month paged to) is told as whole lines from its first
// changed line, its title, so that a reader speaks the month first; a tick
// that the page's paint brought along is told with the next tick, as the
// digits that changed. Every update is told against the text as the reader
// knows it, so applying them in turn gives the text a reader reads.
TEST_F(ShownSurface, ANewPageIsToldAsWholeLinesFromItsTitle) {
  struct Update {
    int position;
    std::string removed;
    std::string inserted;
  };
  std::vector<Update> updates;
  QString known;
  platform_testing::WatchAnnouncements([&](const QAccessibleTextUpdateEvent& event) {
    updates.push_back({event.changePosition(), event.textRemoved().toStdString(),
                       event.textInserted().toStdString()});
    ASSERT_EQ(known.mid(event.changePosition(), event.textRemoved().size()), event.textRemoved());
    known.replace(event.changePosition(), event.textRemoved().size(), event.textInserted());
  });
  const auto paint = [&](const std::string& clock, const std::vector<std::string>& month,
                         const std::string& holiday) {
    Clear(' ', 0x1F);
    Write("Wed 15 01 25 " + clock, 1, 0);
    for (std::size_t row = 0; row < month.size(); ++row)
      Write(month[row], static_cast<USHORT>(3 + row), 0);
    Write("Next holiday -", 8, 0);
    Write(holiday, 9, 0);
    ProcessEvents();
  };
  const std::string header = "  Mn Tu We Th Fr Sa Su";
  const std::vector<std::string> january = {"     January 2025", header, "         1  2  3  4  5",
                                            "   6  7  8  9 10 11 12"};
  const std::vector<std::string> february = {"     February 2025", header, "                  1  2",
                                             "   3  4  5  6  7  8  9"};
  const std::vector<std::string> nextYear = {"     February 2026", header, "                     1",
                                             "   2  3  4  5  6  7  8"};
  const int clockAt = 1 + 20;      // the seconds' last digit
  const int monthAt = 1 + 21 + 2;  // where the title row starts

  paint("10:00:05", january, "  Valentine's Day");
  updates.clear();
  paint("10:00:06", february, "  Valentine's Day");  // the clock moved on since its tick
  Write("10:00:07", 1, 13);                          // its next tick
  ProcessEvents();
  paint("10:00:07", nextYear, "  Valentine's Day");  // the title differs in one digit
  // A clock and a holiday, each a line alone in its paragraph: whole lines
  // from one to the other.
  paint("10:00:08", nextYear, "  Easter");
  platform_testing::WatchAnnouncements({});

  const auto join = [](const std::vector<std::string>& rows) {
    std::string lines;
    for (const std::string& row : rows) lines += (lines.empty() ? "" : "\n") + row;
    return lines;
  };
  const std::string nextYearRows = join(nextYear);
  ASSERT_EQ(updates.size(), 4u);
  EXPECT_EQ(updates[0].position, monthAt);
  EXPECT_EQ(updates[0].removed, join(january));
  EXPECT_EQ(updates[0].inserted, join(february));
  EXPECT_EQ(updates[1].position, clockAt);
  EXPECT_EQ(updates[1].removed, "5");
  EXPECT_EQ(updates[1].inserted, "7");
  EXPECT_EQ(updates[2].position, monthAt);
  EXPECT_EQ(updates[2].removed, join(february));
  EXPECT_EQ(updates[2].inserted, nextYearRows);
  EXPECT_EQ(updates[3].position, 1);
  EXPECT_EQ(updates[3].removed,
            "Wed 15 01 25 10:00:07\n\n" + nextYearRows + "\n\nNext holiday -\n  Valentine's Day");
  EXPECT_EQ(updates[3].inserted,
            "Wed 15 01 25 10:00:08\n\n" + nextYearRows + "\n\nNext holiday -\n  Easter");
  EXPECT_EQ(known, platform::SurfaceAccessibleText(hvps));
}

// Paints as the client does: clears the whole surface and writes the same
// rows again.
HVPS rewritten = NULLHANDLE;
int rewrites = 0;

MRESULT RewritingProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
  const BYTE fill[2] = {' ', 0x1F};
  VioScrollUp(0, 0, kAll, kAll, kAll, fill, rewritten);
  const std::string rows[] = {"     January 2025", " Mn Tu We Th Fr Sa Su"};
  for (USHORT row = 0; row < 2; ++row) {
    VioWrtCharStr(rows[row].data(), static_cast<USHORT>(rows[row].size()), 3 + row, 0, rewritten);
  }
  WinEndPaint(hps);
  ++rewrites;
  return 0;
}

class Resizing : public ShownSurface {
 protected:
  void SetUp() override {
    ShownSurface::SetUp();
    rewritten = hvps;
  }
  // Shows the surface in `client` and lets it paint once.
  void ShowIn(ShownWindow& client) {
    ASSERT_EQ(VioAssociate(client.hwnd, hvps), NO_ERROR);
    platform_testing::Pump();
    client.recorder.paints.clear();
    rewrites = 0;
  }
};

TEST_F(Resizing, AWindowResizedIsPaintedOnceNotAgainByItsPaint) {
  ShownWindow client(QSize(25 * kCellWidth, 10 * kCellHeight), RewritingProc);
  ShowIn(client);
  client.widget->resize(30 * kCellWidth, 12 * kCellHeight);
  platform_testing::Pump();
  EXPECT_EQ(rewrites, 1);
  ASSERT_EQ(client.recorder.paints.size(), 1u);
  EXPECT_EQ(client.recorder.paints[0].boundingRect(), client.widget->rect());
}

TEST_F(Resizing, AClientResizedInsideItsFrameRepaintsOnlyWhatItUncovers) {
  QWidget frame;
  frame.resize(400, 400);
  ShownWindow client(QSize(25 * kCellWidth, 10 * kCellHeight), RewritingProc, &frame);
  ShowIn(client);
  client.widget->resize(30 * kCellWidth, 12 * kCellHeight);
  platform_testing::Pump();
  EXPECT_EQ(rewrites, 1);
  QRegion repainted;
  for (const QRegion& region : client.recorder.paints) repainted += region;
  EXPECT_EQ(repainted, QRegion(Cells(0, 25, 10, 5)) + QRegion(Cells(10, 0, 2, 30)));

  client.recorder.paints.clear();
  client.widget->resize(20 * kCellWidth, 8 * kCellHeight);  // uncovers nothing
  platform_testing::Pump();
  EXPECT_EQ(rewrites, 2);
  EXPECT_TRUE(client.recorder.paints.empty());
}

// A main window's layout places its central widget through the style's
// widget animation unless that style animates nothing: a resize would make,
// run and delete an animation object, a child of the client, every time.
TEST_F(Resizing, AFrameResizedPlacesItsClientAtOnce) {
  QMainWindow frame;
  ShownWindow client(QSize(25 * kCellWidth, 10 * kCellHeight), RewritingProc, &frame);
  frame.setCentralWidget(client.widget);
  frame.resize(300, 300);
  ShowIn(client);
  struct ChildWatch : QObject {
    int added = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      added += event->type() == QEvent::ChildAdded;
      return false;
    }
  } watch;
  client.widget->installEventFilter(&watch);
  frame.resize(340, 360);
  platform_testing::Pump();
  client.widget->removeEventFilter(&watch);
  EXPECT_EQ(watch.added, 0);
  EXPECT_EQ(client.widget->size(), QSize(340, 360));
  EXPECT_EQ(rewrites, 1);
}

// Painting, checked in the pels of an image.
class Painting : public ::testing::Test {
 protected:
  void TearDown() override {
    if (hvps) VioDestroyPS(hvps);
  }
  QImage Paint(QSize size) { return vio_test::Paint(hvps, size); }
  static QRect Cells(int row, int col) {
    return {col * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight};
  }
  HVPS hvps = NULLHANDLE;
};

TEST_F(Painting, CellsShowTheirColoursAndBlanksOnlyTheBackground) {
  ASSERT_EQ(VioCreatePS(&hvps, 98, 255, 0, 1, NULLHANDLE), NO_ERROR);
  const BYTE fill[2] = {' ', 0x1E};  // yellow on dark blue
  ASSERT_EQ(VioScrollUp(0, 0, kAll, kAll, kAll, fill, hvps), NO_ERROR);
  const BYTE red[2] = {0xDB, 0x4F};  // full blocks, white on dark red
  ASSERT_EQ(VioScrollUp(2, 0, 2, 1, kAll, red, hvps), NO_ERROR);
  ASSERT_EQ(VioWrtCharStr("MW", 2, 2, 0, hvps), NO_ERROR);

  const QImage image = Paint(QSize(10 * kCellWidth, 5 * kCellHeight));
  const int pels = kCellWidth * kCellHeight;
  EXPECT_EQ(Count(image, Cells(0, 0), 0xFF0000AA), pels);  // a blank cell
  EXPECT_EQ(Count(image, Cells(4, 9), 0xFF0000AA), pels);
  for (int col : {0, 1}) {
    // A letter: mostly background, some text colour, nothing else fully.
    const int background = Count(image, Cells(2, col), 0xFFAA0000);
    int text = 0;  // pels nearer white than dark red
    const QRect cell = Cells(2, col);
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      for (int x = cell.left(); x <= cell.right(); ++x) text += qGreen(image.pixel(x, y)) > 128;
    }
    EXPECT_GT(text, 4) << col;
    EXPECT_GT(background, pels / 3) << col;
  }
  EXPECT_EQ(Count(image, image.rect(), vio_test::kUnpainted), 0);  // every pel painted
}

TEST_F(Painting, ColumnsNeverDrift) {
  ASSERT_EQ(VioCreatePS(&hvps, 98, 255, 0, 1, NULLHANDLE), NO_ERROR);
  ASSERT_EQ(VioSetDeviceCellSize(15, 7, hvps), NO_ERROR);
  const BYTE fill[2] = {'|', 0x0F};
  ASSERT_EQ(VioScrollUp(0, 0, kAll, kAll, kAll, fill, hvps), NO_ERROR);
  const QImage image = Paint(QSize(255 * 7, 15));
  // The lit pels of the first cell, shifted to each later cell, are the
  // white pels there.
  auto whiteColumns = [&](int col) {
    std::vector<int> xs;
    for (int x = 0; x < 7; ++x) {
      for (int y = 0; y < 15; ++y) {
        if (qRed(image.pixel(col * 7 + x, y)) > 128) {
          xs.push_back(x);
          break;
        }
      }
    }
    return xs;
  };
  const std::vector<int> first = whiteColumns(0);
  ASSERT_FALSE(first.empty());
  for (int col : {1, 17, 100, 254}) EXPECT_EQ(whiteColumns(col), first) << col;
}

TEST_F(Painting, PelsPastTheGridTakeTheNearestCell) {
  ASSERT_EQ(VioCreatePS(&hvps, 2, 3, 0, 1, NULLHANDLE), NO_ERROR);
  ASSERT_EQ(VioSetDeviceCellSize(10, 10, hvps), NO_ERROR);
  const BYTE green[2] = {' ', 0x20};
  const BYTE cyan[2] = {' ', 0x30};
  const BYTE red[2] = {' ', 0x40};
  ASSERT_EQ(VioScrollUp(0, 0, kAll, kAll, kAll, green, hvps), NO_ERROR);
  ASSERT_EQ(VioScrollUp(0, 2, 0, 2, kAll, cyan, hvps), NO_ERROR);
  ASSERT_EQ(VioScrollUp(1, 2, 1, 2, kAll, red, hvps), NO_ERROR);
  const QImage image = Paint(QSize(100, 100));
  EXPECT_EQ(image.pixel(95, 5), 0xFF00AAAAu);   // right of row 0: its last cell
  EXPECT_EQ(image.pixel(95, 95), 0xFFAA0000u);  // below and right: the corner cell
  EXPECT_EQ(image.pixel(5, 95), 0xFF00AA00u);   // below column 0
  EXPECT_EQ(Count(image, image.rect(), vio_test::kUnpainted), 0);
}

TEST_F(Painting, WithoutASurfaceTheWindowIsBlack) {
  const QImage image = Paint(QSize(20, 20));  // hvps is no surface
  EXPECT_EQ(Count(image, image.rect(), 0xFF000000), 400);
}

}  // namespace

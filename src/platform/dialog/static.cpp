// The static class: a line of text, aligned as its DT_* styles say, or an
// icon resource named by its text ("#1").
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <cstdlib>
#include <memory>

#include "platform/dialog/controls.h"
#include "platform/text/text.h"
#include "platform/window/resources.h"

namespace platform {
namespace {

// A single line wider than its control shows its middle elided, so both
// ends of a long path stay in view; the whole line is then its tooltip, and
// stays the label's text and so its accessible name.
class StaticLabel : public QLabel {
 public:
  using QLabel::QLabel;

  void showLine(const QString& text) {
    setText(text);
    noteFit();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    noteFit();
  }

  void paintEvent(QPaintEvent* e) override {
    if (!cut()) {
      QLabel::paintEvent(e);
      return;
    }
    const QRect area = contentsRect();
    QPainter painter(this);
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()),
                          foregroundRole());
  }

 private:
  bool cut() const {
    return !wordWrap() && fontMetrics().horizontalAdvance(text()) > contentsRect().width();
  }
  void noteFit() { setToolTip(cut() ? text() : QString()); }
};

struct StaticState : ControlState {
  StaticLabel* label = nullptr;  // owned by the dialog's widget
  bool icon = false;
  QString heading;         // read before the text
  bool isHeading = false;  // read with the text it heads

  void showText(const Window& control) override {
    if (icon || !label) return;
    const QString shown = FromProgramText(control.text);
    label->showLine(shown);
    if (!heading.isEmpty()) label->setAccessibleName(heading + u' ' + shown.simplified());
  }
};

constexpr auto StateOf = &ControlStateOf<StaticState>;

Qt::Alignment AlignmentOf(ULONG style) {
  Qt::Alignment align = Qt::AlignLeft;
  if (style & DT_CENTER) align = Qt::AlignHCenter;
  if (style & DT_RIGHT) align = Qt::AlignRight;
  if (style & DT_VCENTER)
    align |= Qt::AlignVCenter;
  else if (style & DT_BOTTOM)
    align |= Qt::AlignBottom;
  else
    align |= Qt::AlignTop;
  return align;
}

// "#<number>" names a resource by id.
USHORT ResourceIdOf(const std::string& text) {
  if (text.size() < 2 || text[0] != '#') return 0;
  return static_cast<USHORT>(std::strtoul(text.c_str() + 1, nullptr, 10));
}

}  // namespace

void CreateStaticControl(Window& control, QWidget* parent, HMODULE hmod) {
  auto state = std::make_unique<StaticState>();
  auto* label = new StaticLabel(parent);
  label->setTextFormat(Qt::PlainText);
  if ((control.style & SS_PRIMARYSTYLES) == SS_ICON) {
    state->icon = true;
    // At the display's icon size: the template leaves room for that, not
    // for the resource's own size.
    if (const IconResource* icon = FindIcon(hmod, ResourceIdOf(control.text))) {
      const int size = label->style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, label);
      label->setPixmap(IconPixmap(*icon, size, label->devicePixelRatioF()));
    }
  } else {
    label->setAlignment(AlignmentOf(control.style));
    label->setWordWrap((control.style & DT_WORDBREAK) != 0);
    label->showLine(FromProgramText(control.text));
  }
  state->label = label;
  AttachControl(control, label, std::move(state));
}

void SetStaticHeading(HWND text, HWND heading) {
  StaticState* textState = StateOf(text);
  StaticState* headingState = StateOf(heading);
  if (!textState || !headingState || !headingState->label) return;
  headingState->isHeading = true;
  textState->heading = headingState->label->text().trimmed();
  if (const Window* w = FindWindow(text)) textState->showText(*w);
}

bool IsStaticHeading(HWND control) {
  const StaticState* state = StateOf(control);
  return state && state->isHeading;
}

MRESULT StaticWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace platform

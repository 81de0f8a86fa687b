// A real box's OK button: Qt's standard button with its text and keys, and
// the icon the style shows on such buttons without looking in the icon
// theme, which would cost every process's first box some milliseconds.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

#include "platform/win.h"
#include "support/dialog_items.h"
#include "support/loop_watch.h"
#include "support/platform_testing.h"

namespace {

// The application's style, but that dialog buttons carry icons, as they do
// on X (the offscreen platform says they carry none).
class ButtonIconsStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// The 16-pel picture of an icon.
QImage Picture(const QIcon& icon) {
  return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

class MessageBoxButton : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two icon themes: one whose dialog-ok is a red square, one with none.
    for (const char* theme : {"red", "bare"}) {
      ASSERT_TRUE(QDir(themes_.path()).mkpath(QStringLiteral("%1/16x16/actions").arg(theme)));
      QFile index(themes_.filePath(QStringLiteral("%1/index.theme").arg(theme)));
      ASSERT_TRUE(index.open(QIODevice::WriteOnly));
      index.write(
          "[Icon Theme]\nName=Probe\nDirectories=16x16/actions\n\n"
          "[16x16/actions]\nSize=16\nType=Fixed\n");
    }
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(themes_.filePath(QStringLiteral("red/16x16/actions/dialog-ok.png"))));
    savedPaths_ = QIcon::themeSearchPaths();
    savedTheme_ = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes_.path()});
    style_ = new ButtonIconsStyle;
    QApplication::setStyle(style_);
    platform_testing::Reset();
    platform_testing::ShowMessageBoxes();
  }
  void TearDown() override {
    platform_testing::Reset();
    QApplication::setStyle(QStringLiteral("fusion"));
    QIcon::setThemeSearchPaths(savedPaths_);
    QIcon::setThemeName(savedTheme_);
  }

  // What the style puts on a standard OK button under the theme named.
  static QImage StandardOkPicture(const QString& theme) {
    QIcon::setThemeName(theme);
    QDialogButtonBox standard(QDialogButtonBox::Ok);
    return Picture(standard.button(QDialogButtonBox::Ok)->icon());
  }

  QTemporaryDir themes_;
  QStringList savedPaths_;
  QString savedTheme_;
  QStyle* style_ = nullptr;
};

TEST_F(MessageBoxButton, IsQtsStandardOkWithTheStylesOwnIconWhateverTheTheme) {
  const QImage stylesOwn = StandardOkPicture(QStringLiteral("bare"));
  const QImage themes = StandardOkPicture(QStringLiteral("red"));
  ASSERT_FALSE(stylesOwn == themes) << "the red theme's icon cannot be told apart";
  QDialogButtonBox reference(QDialogButtonBox::Ok);
  const QString standardText = reference.button(QDialogButtonBox::Ok)->text();

  // Under the red theme, each key that answers a box closes one.
  const std::pair<Qt::Key, const char*> answers[] = {{Qt::Key_Return, "Return"},
                                                     {Qt::Key_Escape, "Esc"}};
  for (const auto& [key, name] : answers) {
    SCOPED_TRACE(name);
    QString text;
    QImage picture;
    loop_watch::ActWhileWaiting answer([&] {
      QMessageBox* box = dialog_items::ShownMessageBox();
      ASSERT_NE(box, nullptr);
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      ASSERT_NE(ok, nullptr);
      text = ok->text();
      picture = Picture(ok->icon());
      QTest::keyClick(box, key);
    });
    EXPECT_EQ(
        WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Date and time changed", "/tmp/a.txt", 0, MB_OK),
        MBID_OK);
    EXPECT_TRUE(answer.Acted());
    EXPECT_EQ(text, standardText);
    EXPECT_TRUE(picture == stylesOwn) << "the button's icon is not the style's own";
    EXPECT_EQ(dialog_items::ShownMessageBox(), nullptr);
  }
}

}  // namespace

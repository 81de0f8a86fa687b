// Files dropped on a frame. The drop is read as the bytes of its
// text/uri-list, so a name that is no UTF-8 arrives whole, and handed to the
// client from the loop, once Qt's drop handling is over: the client runs
// modal dialogs for it. The source is another program, which may take its
// time to hand the data over or never do: a drag is taken or refused by the
// types it offers, and the data is asked for only at the drop, on X without
// waiting for it.
#include "platform/window/drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QSysInfo>
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/text/fold.h"
#include "platform/text/hex.h"
#include "platform/window/queue.h"
#include "platform/window/x11.h"

namespace platform {
namespace {

constexpr std::string_view kFileScheme = "file:";

// ASCII letters without regard to case, as schemes and host names compare.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IsThisMachine(std::string_view host) {
  if (host.empty() || SameLetters(host, "localhost")) return true;
  const QByteArray name = QSysInfo::machineHostName().toUtf8();
  return SameLetters(host,
                     std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
}

// The path of a file: URI, percent-decoded; nothing when it is not local or
// not to be trusted.
std::optional<std::string> LocalPath(std::string_view uri) {
  if (uri.size() < kFileScheme.size() ||
      !SameLetters(uri.substr(0, kFileScheme.size()), kFileScheme))
    return std::nullopt;
  std::string_view rest = uri.substr(kFileScheme.size());
  if (rest.starts_with("//")) {  // an authority: this machine alone
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !IsThisMachine(rest.substr(0, slash)))
      return std::nullopt;
    rest.remove_prefix(slash);
  }
  // A NUL byte, raw or escaped, would end the path as a C string: another file.
  if (!rest.starts_with('/') ||
      rest.find_first_of(std::string_view("?#\0", 3)) != std::string_view::npos)
    return std::nullopt;
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    const int high = i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(rest[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    const char byte = static_cast<char>(high * 16 + low);
    if (byte == '\0') return std::nullopt;
    path += byte;
    i += 2;
  }
  return path;
}

// Never a move: the file stays where it is, whatever the source offers.
std::optional<Qt::DropAction> ActionOf(const QDropEvent& drop) {
  if (drop.possibleActions() & Qt::CopyAction) return Qt::CopyAction;
  if (drop.possibleActions() & Qt::LinkAction) return Qt::LinkAction;
  return std::nullopt;
}

constexpr char kUriList[] = "text/uri-list";

std::vector<std::string> LocalFilesOf(const QByteArray& list) {
  return LocalFilesOfUriList(
      std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
}

// A drop's paths and the array the message points at.
struct DroppedFiles {
  std::vector<std::string> paths;
  std::vector<PCSZ> names;
};

class DropFilter : public QObject {
 public:
  DropFilter(QObject* parent, HWND client) : QObject(parent), client_(client) {}

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        // The types are known from the drag itself; the data is not asked for.
        offersFiles_ = enter->mimeData() && enter->mimeData()->hasFormat(QLatin1String(kUriList));
        Answer(*enter);
        return true;
      }
      case QEvent::DragMove:
        Answer(*static_cast<QDragMoveEvent*>(event));
        return true;
      case QEvent::Drop:
        Deliver(*static_cast<QDropEvent*>(event));
        return true;
      default:
        return false;
    }
  }

 private:
  // A drop is taken when it offers a list of files, no modal window is up,
  // and the last drop has been handled, its data come or given up.
  bool Free() const {
    return !QApplication::activeModalWidget() && !awaiting_ && pending_.expired();
  }

  void Answer(QDragMoveEvent& drag) {
    const std::optional<Qt::DropAction> action = ActionOf(drag);
    if (!offersFiles_ || !Free() || !action) {
      drag.ignore();
      return;
    }
    drag.setDropAction(*action);
    drag.accept();
  }

  void Deliver(QDropEvent& drop) {
    const std::optional<Qt::DropAction> action = ActionOf(drop);
    if (!offersFiles_ || !Free() || !action) {
      drop.ignore();
      return;
    }
    // On X the source is asked and the loop goes on; the list is handed on
    // when it comes. Elsewhere Qt reads it now.
    QPointer<DropFilter> self(this);
    awaiting_ = FetchDropData(kUriList, [self](std::optional<QByteArray> list) {
      if (!self) return;
      self->awaiting_ = false;
      // What came while a modal window is up is too late: the user went on.
      if (list && !QApplication::activeModalWidget()) self->Hand(LocalFilesOf(*list));
    });
    if (!awaiting_) {
      const QMimeData* data = drop.mimeData();
      std::vector<std::string> paths =
          data ? LocalFilesOf(data->data(QLatin1String(kUriList))) : std::vector<std::string>{};
      if (paths.empty()) {
        drop.ignore();
        return;
      }
      Hand(std::move(paths));
    }
    drop.setDropAction(*action);
    drop.accept();
  }

  // The files to the client, as one message from the loop.
  void Hand(std::vector<std::string> paths) {
    if (paths.empty()) return;
    auto files = std::make_shared<DroppedFiles>();
    files->paths = std::move(paths);
    for (const std::string& path : files->paths) files->names.push_back(path.c_str());
    pending_ = files;
    SendFromLoop(client_, WM_DROPFILES, MPFROMLONG(static_cast<LONG>(files->names.size())),
                 MPFROMP(files->names.data()), files);
  }

  HWND client_;
  bool offersFiles_ = false;
  bool awaiting_ = false;  // the source was asked for the list, which has not come
  std::weak_ptr<const DroppedFiles> pending_;
};

}  // namespace

std::vector<std::string> LocalFilesOfUriList(std::string_view list) {
  std::vector<std::string> paths;
  while (!list.empty()) {
    std::string_view line = list.substr(0, list.find('\n'));
    list.remove_prefix(std::min(list.size(), line.size() + 1));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;
    if (std::optional<std::string> path = LocalPath(line)) paths.push_back(std::move(*path));
  }
  return paths;
}

void TakeFileDrops(QWidget* frame, HWND client) {
  WatchDrops();
  frame->setAcceptDrops(true);
  frame->installEventFilter(new DropFilter(frame, client));
}

}  // namespace platform

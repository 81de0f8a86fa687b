// X window properties, through Qt's own connection to the display.
#include "platform/window/x11.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace platform {
namespace {

// Reads frame sizes and clears titles by talking to the X server over the connection Qt owns,
// which is therefore not closed here. Without an application object, or on another display
// platform, Connection gives nullptr and the callers do nothing or return empty margins.
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  // Waits for the server's answer on each call; the 0 asks it to create the atom if the name is
  // new.
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

using Reply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

// How long a drop's source may take to hand its data over.
constexpr auto kDropPatience = std::chrono::seconds(10);

// A drop's data, asked of its source through the XdndSelection on Qt's own
// connection, so that the request reaches the source before Qt tells it
// the drop is finished. The answer is read as its events arrive, before Qt
// sees them: in one property, or in pieces (INCR) for a large one.
class DropData final : public QObject, public QAbstractNativeEventFilter {
 public:
  DropData(QObject* app, xcb_connection_t* connection)
      : QObject(app),
        connection_(connection),
        selection_(Atom(connection, "XdndSelection")),
        xdndDrop_(Atom(connection, "XdndDrop")),
        incr_(Atom(connection, "INCR")),
        property_(Atom(connection, "DAYLOOM_DROP_DATA")) {
    // A window of our own to receive the data, unseen and taking no input.
    window_ = xcb_generate_id(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    deadline_.setSingleShot(true);
    deadline_.setInterval(kDropPatience);
    connect(&deadline_, &QTimer::timeout, this, [this] { Finish(std::nullopt); });
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  bool Fetch(const char* type, DropDataDone done) {
    if (done_) return false;
    done_ = std::move(done);
    incremental_ = false;
    data_.clear();
    askedType_ = Atom(connection_, type);
    askedTime_ = dropTime_;
    xcb_convert_selection(connection_, window_, selection_, askedType_, property_, askedTime_);
    xcb_flush(connection_);
    deadline_.start();
    return true;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
      case XCB_CLIENT_MESSAGE: {
        // The drop's time, by which its data is asked for; Qt goes on to
        // deliver the drop.
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (m->type == xdndDrop_ && m->format == 32) dropTime_ = m->data.data32[2];
        return false;
      }
      case XCB_SELECTION_NOTIFY: {
        const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (n->requestor != window_) return false;
        // Only the answer to this request: a source that answers an
        // earlier drop after it was given up on names that drop's time.
        if (done_ && n->selection == selection_ && n->target == askedType_ &&
            (n->time == askedTime_ || n->time == XCB_CURRENT_TIME))
          Answered(n->property);
        return true;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (n->window != window_) return false;
        if (done_ && incremental_ && n->atom == property_ && n->state == XCB_PROPERTY_NEW_VALUE)
          NextPiece();
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // The property, read and deleted (which asks an incremental source for
  // its next piece).
  Reply Take() {
    return Reply(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 1, window_, property_,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                               nullptr));
  }

  static QByteArray BytesOf(const xcb_get_property_reply_t* reply) {
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
  }

  void Answered(xcb_atom_t property) {
    if (property == XCB_ATOM_NONE) return Finish(std::nullopt);  // refused
    const Reply reply = Take();
    if (!reply) return Finish(std::nullopt);
    if (reply->type != incr_) return Finish(BytesOf(reply.get()));
    incremental_ = true;  // the pieces follow, each a new value
  }

  void NextPiece() {
    const Reply reply = Take();
    if (!reply) return Finish(std::nullopt);
    if (xcb_get_property_value_length(reply.get()) == 0) return Finish(std::move(data_));
    data_ += BytesOf(reply.get());
  }

  void Finish(std::optional<QByteArray> data) {
    deadline_.stop();
    DropDataDone done = std::exchange(done_, nullptr);
    incremental_ = false;
    data_.clear();
    if (done) done(std::move(data));
  }

  xcb_connection_t* connection_;
  xcb_window_t window_;
  xcb_atom_t selection_, xdndDrop_, incr_, property_;
  xcb_timestamp_t dropTime_ = XCB_CURRENT_TIME;
  xcb_atom_t askedType_ = XCB_ATOM_NONE;
  xcb_timestamp_t askedTime_ = XCB_CURRENT_TIME;
  DropDataDone done_;
  bool incremental_ = false;
  QByteArray data_;
  QTimer deadline_;
};

// The application's one, made at the first watch.
QPointer<DropData> dropData;

}  // namespace

void WatchDrops() {
  xcb_connection_t* connection = Connection();
  if (connection && !dropData) dropData = new DropData(QCoreApplication::instance(), connection);
}

bool FetchDropData(const char* type, DropDataDone done) {
  return dropData && dropData->Fetch(type, std::move(done));
}

bool OnX() {
  return Connection() != nullptr;
}

QMargins FrameExtents(const QWidget* window) {
  xcb_connection_t* connection = Connection();
  // winId() would create a native window for a widget that has none yet, so such a widget is
  // turned away first.
  if (!connection || !window->testAttribute(Qt::WA_WState_Created)) return {};
  const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()),
                       Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
      nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return {};
  // QMargins takes left, top, right, bottom, so the middle two change places: 1, 2, 30, 4 becomes
  // QMargins(1, 30, 2, 4).
  const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // left, right, top, bottom
  return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                  static_cast<int>(e[3]));
}

void ClearTitle(QWidget* window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_WM_NAME"),
                      Atom(connection, "UTF8_STRING"), 8, 0, nullptr);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      0, nullptr);
  // Nothing here waits for a reply, so without the flush the changes could stay in the output
  // buffer.
  xcb_flush(connection);
}

}  // namespace platform

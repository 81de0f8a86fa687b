// X window properties, through Qt's own connection to the display.
#include "platform/window/x11.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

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

}  // namespace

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

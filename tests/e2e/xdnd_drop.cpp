// A drag source of the tests' own: drops data of one type onto a window by
// the XDND protocol (version 5), as a file manager does, since xdotool
// cannot drag between programs. It offers the data, moves over the middle
// of the window with one action, drops when the window accepts, hands the
// data over through the XdndSelection, and reports the outcome:
//   xdnd_drop <window id> <type> <data> [copy|move] [withhold]
// exit 0: dropped and finished ("finished <action>" on stdout); 3: the
// window refused the drag ("refused"); 1: anything else. It says when it is
// asked for the data ("asked before the drop", "asked after the drop").
// With "withhold" it answers no request for the data until its standard
// input ends, as a source that is slow to hand its data over, or never does,
// and says "answered" once the server has its answers.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Announced in the top byte of the second value of XdndEnter.
constexpr std::uint32_t kVersion = 5;
// One allowance for the whole exchange: main turns it into a single deadline that its waits share.
constexpr auto kPatience = std::chrono::seconds(20);

// Set once by main before the helpers below are called; they all use it.
xcb_connection_t* connection;

// Waits for the server's reply. The 0 asks for the atom to be created if no client has used the
// name yet; a failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// XCB_ATOM_NONE has no name, so the server answers with an error and the result is "none". The
// name in the reply has no terminating zero, hence the explicit length.
std::string NameOf(xcb_atom_t atom) {
  xcb_get_atom_name_reply_t* reply =
      xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr);
  if (!reply) return "none";
  std::string name(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
  std::free(reply);
  return name;
}

// Sends one XDND message as five 32-bit values; the calls here put the source window in d0, where
// the target looks for whom to answer. With an empty event mask the server delivers it to the
// client that created the window.
void SendMessage(xcb_window_t to, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1,
                 std::uint32_t d2, std::uint32_t d3, std::uint32_t d4) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = to;
  event.type = type;
  const std::uint32_t data[5] = {d0, d1, d2, d3, d4};
  std::memcpy(event.data.data32, data, sizeof data);
  xcb_send_event(connection, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  // Without the flush the message could sit in the output buffer while NextEvent waits for its
  // answer.
  xcb_flush(connection);
}

// Whether requests for the data are still held back, until standard input
// ends; and whether it has just ended.
bool withholding = false;
bool released = false;

// The next event, waiting at most until the deadline; nullptr after it. While
// withholding, the end of standard input ends it too, with nullptr.
xcb_generic_event_t* NextEvent(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (xcb_generic_event_t* event = xcb_poll_for_event(connection)) return event;
    if (xcb_connection_has_error(connection)) return nullptr;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return nullptr;
    pollfd fds[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {0, POLLIN, 0}};
    poll(fds, withholding ? 2 : 1, static_cast<int>(left.count()));
    char byte;
    if (withholding && (fds[1].revents & (POLLIN | POLLHUP)) && read(0, &byte, 1) <= 0) {
      withholding = false;
      released = true;
      return nullptr;
    }
  }
}

// Answers a request for the selection: the data of its one type, or the
// types it offers.
void Answer(const xcb_selection_request_event_t& request, xcb_atom_t type, xcb_atom_t targets,
            const std::string& data) {
  xcb_atom_t property = request.property ? request.property : request.target;
  if (request.target == type) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, type, 8,
                        static_cast<std::uint32_t>(data.size()), data.data());
  } else if (request.target == targets) {
    const xcb_atom_t offered[] = {targets, type};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                        XCB_ATOM_ATOM, 32, 2, offered);
  } else {
    property = XCB_ATOM_NONE;
  }
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = property;
  xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  xcb_flush(connection);
}

int Fail(const char* what) {
  std::fprintf(stderr, "xdnd_drop: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Fail("usage: xdnd_drop <window id> <type> <data> [copy|move] [withhold]");
  const xcb_window_t target = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const std::string data = argv[3];
  const bool move = argc > 4 && std::strcmp(argv[4], "move") == 0;
  withholding = argc > 5 && std::strcmp(argv[5], "withhold") == 0;
  connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return Fail("no display");
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

  const xcb_atom_t type = Atom(argv[2]), targets = Atom("TARGETS"),
                   selection = Atom("XdndSelection"), enter = Atom("XdndEnter"),
                   position = Atom("XdndPosition"), status = Atom("XdndStatus"),
                   leave = Atom("XdndLeave"), drop = Atom("XdndDrop"),
                   finished = Atom("XdndFinished"),
                   action = Atom(move ? "XdndActionMove" : "XdndActionCopy");

  // The source window, and a time of the server's for the selection and the
  // drop, as a property change reports it.
  const xcb_window_t source = xcb_generate_id(connection);
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, source, root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, source, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                      8, 9, "xdnd_drop");
  xcb_flush(connection);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  xcb_timestamp_t time = XCB_CURRENT_TIME;
  while (time == XCB_CURRENT_TIME) {
    xcb_generic_event_t* event = NextEvent(deadline);
    if (!event) return Fail("no time from the server");
    if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
      time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
    std::free(event);
  }
  xcb_set_selection_owner(connection, source, selection, time);

  // Over the middle of the window, in root coordinates.
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, target), nullptr);
  if (!geometry) return Fail("no such window");
  xcb_translate_coordinates_reply_t* middle = xcb_translate_coordinates_reply(
      connection,
      xcb_translate_coordinates(connection, target, root,
                                static_cast<std::int16_t>(geometry->width / 2),
                                static_cast<std::int16_t>(geometry->height / 2)),
      nullptr);
  std::free(geometry);
  if (!middle) return Fail("the window has no place");
  const std::uint32_t at =
      (static_cast<std::uint32_t>(middle->dst_x) << 16) | static_cast<std::uint16_t>(middle->dst_y);
  std::free(middle);

  SendMessage(target, enter, source, kVersion << 24, type, XCB_ATOM_NONE, XCB_ATOM_NONE);
  SendMessage(target, position, source, 0, at, time, action);

  bool dropped = false;
  std::vector<xcb_selection_request_event_t> held;
  // The target's word that the drop is finished, while the data is held back.
  std::string finishedWith;
  bool finishedAccepted = false;
  for (;;) {
    xcb_generic_event_t* event = NextEvent(deadline);
    if (!event && std::exchange(released, false)) {
      // The requests held back are answered now, and the outcome told.
      for (const auto& request : held) Answer(request, type, targets, data);
      held.clear();
      // The server has done with the answers before anything more is told.
      std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
      std::printf("answered\n");
      std::fflush(stdout);
      if (finishedWith.empty()) continue;
      std::printf("%s", finishedWith.c_str());
      xcb_disconnect(connection);
      return finishedAccepted ? 0 : 1;
    }
    if (!event) return Fail(dropped ? "the drop never finished" : "no answer to the drag");
    const std::uint8_t kind = event->response_type & 0x7F;
    if (kind == XCB_SELECTION_REQUEST) {
      const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
      std::printf("asked %s the drop\n", dropped ? "after" : "before");
      std::fflush(stdout);
      if (withholding)
        held.push_back(*request);
      else
        Answer(*request, type, targets, data);
    } else if (kind == XCB_CLIENT_MESSAGE) {
      const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
      if (message->type == status && !dropped) {
        if (!(message->data.data32[1] & 1)) {
          SendMessage(target, leave, source, 0, 0, 0, 0);
          std::printf("refused\n");
          std::free(event);
          return 3;
        }
        SendMessage(target, drop, source, 0, time, 0, 0);
        dropped = true;
      } else if (message->type == finished) {
        const bool accepted = message->data.data32[1] & 1;
        const std::string outcome = "finished " + NameOf(message->data.data32[2]) + "\n";
        std::free(event);
        if (withholding) {  // told once the data held back is handed over
          finishedWith = outcome;
          finishedAccepted = accepted;
          continue;
        }
        std::printf("%s", outcome.c_str());
        xcb_disconnect(connection);
        return accepted ? 0 : 1;
      }
    }
    std::free(event);
  }
}

// A drag source of another program, on the X display of DISPLAY: drags files over one window with the X drag-and-drop
// protocol (version 5), hands their list over while the drag runs, drops them and from then on serves no data, as a
// program that quits right after its drop does. It ends as soon as the target says the drop is finished.
//
// Usage: test_sceneanalysis_xdnd_source <target window> <root x> <root y> <ms to wait for the finish> <file>...
// Prints "dropped" once the drop is sent. Exit status: 0 the target finished the drop, 2 no finish within the wait,
// 3 the target refused the drag, 1 bad arguments or no display.

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

struct Atoms
{
    explicit Atoms(xcb_connection_t* c)
        : enter(atom(c, "XdndEnter"))
        , position(atom(c, "XdndPosition"))
        , status(atom(c, "XdndStatus"))
        , drop(atom(c, "XdndDrop"))
        , finished(atom(c, "XdndFinished"))
        , selection(atom(c, "XdndSelection"))
        , copy(atom(c, "XdndActionCopy"))
        , uriList(atom(c, "text/uri-list"))
    {
    }
    xcb_atom_t enter, position, status, drop, finished, selection, copy, uriList;
};

class DragSource
{
public:
    DragSource(xcb_connection_t* c, xcb_window_t target, std::string uris)
        : m_c(c)
        , m_atoms(c)
        , m_target(target)
        , m_uris(std::move(uris))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        m_window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          screen->root_visual, 0, nullptr);
        xcb_set_selection_owner(c, m_window, m_atoms.selection, XCB_CURRENT_TIME);
    }

    void enterAt(int x, int y)
    {
        send(m_atoms.enter, {m_window, 5u << 24, m_atoms.uriList, 0, 0});
        send(m_atoms.position, {m_window, 0, (uint32_t(x) << 16) | uint32_t(y), XCB_CURRENT_TIME, m_atoms.copy});
        xcb_flush(m_c);
    }

    /// Runs the drag to its end; returns the exit status.
    int run(int finishWaitMs)
    {
        using Clock = std::chrono::steady_clock;
        Clock::time_point droppedAt;
        pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                const int status = handle(event);
                std::free(event);
                if (status >= 0)
                    return status;
                if (m_dropped && droppedAt == Clock::time_point())
                    droppedAt = Clock::now();
            }
            if (xcb_connection_has_error(m_c))
                return 1;
            int waitMs = -1;
            if (m_dropped) {
                const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - droppedAt);
                waitMs = finishWaitMs - int(spent.count());
                if (waitMs <= 0)
                    return 2;
            }
            poll(&fd, 1, waitMs);
        }
    }

private:
    void send(xcb_atom_t type, std::vector<uint32_t> data)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_target;
        message.type = type;
        for (size_t i = 0; i < data.size() && i < 5; ++i)
            message.data.data32[i] = data[i];
        xcb_send_event(m_c, 0, m_target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    }

    /// The exit status once the drag has ended, else -1.
    int handle(const xcb_generic_event_t* event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST:
            answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
            return -1;
        case XCB_CLIENT_MESSAGE: {
            const auto& message = *reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message.type == m_atoms.finished)
                return 0;
            if (message.type == m_atoms.status && !m_dropped) {
                if (!(message.data.data32[1] & 1))
                    return 3;
                send(m_atoms.drop, {m_window, 0, XCB_CURRENT_TIME, 0, 0});
                xcb_flush(m_c);
                m_dropped = true;
                std::printf("dropped\n");
                std::fflush(stdout);
            }
            return -1;
        }
        default:
            return -1;
        }
    }

    /// The file list while the drag runs; after the drop the program is on its way out and answers nothing.
    void answer(const xcb_selection_request_event_t& request)
    {
        if (m_dropped)
            return;
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = XCB_ATOM_NONE;
        if (request.target == m_atoms.uriList && request.property != XCB_ATOM_NONE) {
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_atoms.uriList, 8,
                                uint32_t(m_uris.size()), m_uris.data());
            notify.property = request.property;
        }
        xcb_send_event(m_c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        xcb_flush(m_c);
    }

    xcb_connection_t* m_c;
    const Atoms m_atoms;
    xcb_window_t m_target;
    xcb_window_t m_window = 0;
    const std::string m_uris;
    bool m_dropped = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 6)
        return 1;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    std::string uris;
    for (int i = 5; i < argc; ++i)
        uris += std::string("file://") + argv[i] + "\r\n";
    DragSource source(c, xcb_window_t(std::strtoul(argv[1], nullptr, 10)), uris);
    source.enterAt(std::atoi(argv[2]), std::atoi(argv[3]));
    const int status = source.run(std::atoi(argv[4]));
    xcb_disconnect(c);
    return status;
}

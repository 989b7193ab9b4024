// The frame the window manager puts round a top-level window, known before the window first shows
// where the window manager tells it. GUI core (platform/vcl).
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <xcb/xcb.h>

#include "handle.h"

namespace {

// How long the window manager may take to answer before a window shows without its frame known.
constexpr std::chrono::milliseconds kAnswerLimit{1000};

struct TFreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using TReply = std::unique_ptr<T, TFreeReply>;

// A connection of our own to the X server: the window manager's answer is waited for on it, so
// that no event of the program's connection is handled before the window shows.
struct TWmLink {
    xcb_connection_t* Conn = nullptr;
    xcb_window_t Root = 0;
    xcb_atom_t Extents = 0, Request = 0;
    // The window manager sets the frame property on the windows it frames / answers a request for it.
    bool HasExtents = false, Answers = false;

    TWmLink() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        int screen = 0;
        Conn = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(Conn))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(Conn));
        for (; it.rem && screen > 0; --screen)
            xcb_screen_next(&it);
        if (!it.rem)
            return;
        Root = it.data->root;
        Extents = Atom("_NET_FRAME_EXTENTS");
        Request = Atom("_NET_REQUEST_FRAME_EXTENTS");
        const xcb_atom_t supported = Atom("_NET_SUPPORTED");
        TReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            Conn, xcb_get_property(Conn, 0, Root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
        if (!r || r->format != 32)
            return;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
        for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i) {
            HasExtents |= atoms[i] == Extents;
            Answers |= atoms[i] == Request;
        }
        Answers &= HasExtents;
    }
    ~TWmLink() {
        if (Conn)
            xcb_disconnect(Conn);
    }

    xcb_atom_t Atom(const char* name) {
        TReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            Conn, xcb_intern_atom(Conn, 0, uint16_t(std::strlen(name)), name), nullptr));
        return r ? r->atom : 0;
    }

    // The frame property of window w: left, top, right, bottom in the screen's pixels.
    std::optional<QMargins> Read(xcb_window_t w) {
        TReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            Conn, xcb_get_property(Conn, 0, w, Extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) != 16)
            return std::nullopt;
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
        return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }

    // Asks the window manager for the frame it will give w, not yet shown, and waits for the answer
    // (the property set) within the limit. A window manager that lets the limit pass is not asked
    // again in this run.
    std::optional<QMargins> Ask(xcb_window_t w) {
        // The program's connection made the window: the server has it before ours names it.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (xcb_connection_t* own = x11 ? x11->connection() : nullptr)
            TReply<xcb_get_input_focus_reply_t>(
                xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
        const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE, none = 0;
        xcb_change_window_attributes(Conn, w, XCB_CW_EVENT_MASK, &watch);
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = w;
        ask.type = Request;
        xcb_send_event(Conn, 0, Root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&ask));
        xcb_flush(Conn);
        const auto end = std::chrono::steady_clock::now() + kAnswerLimit;
        bool answered = false;
        while (!answered && !xcb_connection_has_error(Conn)) {
            while (TReply<xcb_generic_event_t> e{xcb_poll_for_event(Conn)}) {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e.get());
                answered |=
                    (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == w && p->atom == Extents;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (answered || left.count() <= 0)
                break;
            pollfd fd{xcb_get_file_descriptor(Conn), POLLIN, 0};
            poll(&fd, 1, int(left.count()));
        }
        xcb_change_window_attributes(Conn, w, XCB_CW_EVENT_MASK, &none);
        xcb_flush(Conn);
        Answers = answered;
        return answered ? Read(w) : std::nullopt;
    }
};

TWmLink& Link() {
    static TWmLink link;
    return link;
}

// Screen pixels in the program's, rounded up: the frame never takes less room than it has.
int ProgramPixels(int n, qreal ratio) { return int(std::ceil(n / ratio - 1e-6)); }

} // namespace

std::optional<QMargins> WindowManagerFrame(QWidget* w, bool ask) {
    if (w->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    TWmLink& link = Link();
    const qreal ratio = w->devicePixelRatioF();
    const auto inProgramPixels = [ratio](const QMargins& m) {
        return QMargins(ProgramPixels(m.left(), ratio), ProgramPixels(m.top(), ratio),
                        ProgramPixels(m.right(), ratio), ProgramPixels(m.bottom(), ratio));
    };
    // Shown: its own frame, once the window manager has put it round the window.
    if (QWindow* window = w->windowHandle(); window && window->isVisible()) {
        if (!link.HasExtents)
            return window->frameMargins();
        std::optional<QMargins> frame = link.Read(xcb_window_t(window->winId()));
        return frame ? std::optional<QMargins>(inProgramPixels(*frame)) : std::nullopt;
    }
    if (!ask || (link.Conn && !link.Answers))
        return std::nullopt;
    // The frame of a window of the same kind, made for the question and never shown: the window itself
    // is made as it shows, so that Qt takes its place as the frame's. One question per kind and run.
    static std::map<std::pair<int, bool>, std::optional<QMargins>> asked;
    const bool fixed = w->minimumSize() == w->maximumSize();
    const auto key = std::make_pair(int(w->windowFlags()), fixed);
    if (!asked.contains(key)) {
        QWindow probe;
        probe.setFlags(w->windowFlags());
        probe.resize(w->size());
        if (fixed) {
            probe.setMinimumSize(w->size());
            probe.setMaximumSize(w->size());
        }
        probe.create();
        if (link.Conn)
            asked[key] = link.Ask(xcb_window_t(probe.winId()));
        else
            asked[key] = probe.frameMargins() * ratio;
    }
    const std::optional<QMargins>& frame = asked[key];
    return frame ? std::optional<QMargins>(inProgramPixels(*frame)) : std::nullopt;
}

/*
 * Answers from a private xcb connection, held by one static FocusDisplay that connects on first
 * use. Each later question waits for fresh replies from the server: first the root window's
 * property, then, only if that shows no window manager, the current focus.
 */
#include "shell/X11Focus.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// A connection of its own, opened at the first question and kept.
struct FocusDisplay {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t wmCheck = XCB_NONE;
    // Set once connecting fails, so later calls return false without trying again.
    bool failed = false;

    bool Open()
    {
        if (connection || failed)
            return connection != nullptr;
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        if (!connection || xcb_connection_has_error(connection)) {
            // xcb_connect reports failure through a non-null connection, which still has to be
            // released.
            if (connection)
                xcb_disconnect(connection);
            connection = nullptr;
            failed = true;
            return false;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && it.rem > 0; ++i)
            xcb_screen_next(&it);
        root = it.rem > 0 ? it.data->root : XCB_NONE;
        static const char kName[] = "_NET_SUPPORTING_WM_CHECK";
        // The 1 means only-if-exists: a name no client has interned gives XCB_NONE, and
        // HasWindowManager then answers false without a request.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, (uint16_t)std::strlen(kName), kName), nullptr);
        if (atom) {
            wmCheck = atom->atom;
            std::free(atom);
        }
        return true;
    }

    bool HasWindowManager()
    {
        if (wmCheck == XCB_NONE || root == XCB_NONE)
            return false;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, wmCheck, XCB_ATOM_WINDOW, 0, 1), nullptr);
        // A lost connection also lands here as "no manager", but FocusIsFree then gets no reply
        // either, so the final answer stays false.
        if (!reply)
            return false;
        // An absent property has type XCB_NONE; 4 bytes hold one window id.
        const bool named = reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4;
        std::free(reply);
        return named;
    }

    bool FocusIsFree()
    {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        if (!reply)
            return false;
        const xcb_window_t focus = reply->focus;
        std::free(reply);
        return focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root;
    }
};

}  // namespace

bool x11FocusIsFreeWithoutWindowManager()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    static FocusDisplay display;
    if (!display.Open())
        return false;
    return !display.HasWindowManager() && display.FocusIsFree();
}

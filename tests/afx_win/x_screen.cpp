#include "x_screen.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::string TopWindowTitleAt(int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::string();
    std::string title;
    const Window root = DefaultRootWindow(display);
    int atX = 0, atY = 0;
    Window child = None;
    // Without a window manager the top-level windows are the root's own
    // children, and only mapped ones are found.
    if (XTranslateCoordinates(display, root, root, x, y, &atX, &atY, &child) && child != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        if (XGetWindowProperty(display, child, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            title.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
    }
    XCloseDisplay(display);
    return title;
}

bool AskWindowToClose(const wxTopLevelWindow& shown)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(shown.GetHandle());
    Display* display = gdkWindow ? XOpenDisplay(nullptr) : nullptr;
    if (!display)
        return false;
    const Window window = GDK_WINDOW_XID(gdkWindow);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

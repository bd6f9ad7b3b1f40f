#include "window_manager.h"

#include <afx/testing.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

extern char** environ;

namespace {

struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayClose>;

// The 32-bit items of a property of `window` (longs, as Xlib hands them).
std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type)
{
    std::vector<unsigned long> items;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False, type, &actual,
            &format, &count, &after, &data) == Success && data) {
        if (format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

std::vector<unsigned long> RootProperty(const char* name, Atom type)
{
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        return {};
    return Property(display.get(), DefaultRootWindow(display.get()), name, type);
}

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// The visible file dialogs of this program.
std::vector<GtkWidget*> FileDialogs()
{
    std::vector<GtkWidget*> shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            shown.push_back(GTK_WIDGET(item->data));
    g_list_free(windows);
    return shown;
}

} // namespace

WindowManager::WindowManager()
{
    if (!OnPath("openbox")) {
        m_skip = "openbox is not installed (scripts/deps.sh --tests)";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "openbox";
    char noSession[] = "--sm-disable";
    char* argv[] = { program, noSession, nullptr };
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        m_skip = "openbox could not be started";
        return;
    }
    m_pid = pid;
    // It manages the screen once the root names its check window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (RootProperty("_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) {
        if (std::chrono::steady_clock::now() > deadline || waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_skip = "openbox did not take the screen";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

WindowManager::~WindowManager()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

std::vector<unsigned long> WindowManager::Stacking() const
{
    return RootProperty("_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

unsigned long WindowManager::Active() const
{
    const std::vector<unsigned long> active = RootProperty("_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

bool WindowManager::FrameOrigin(unsigned long window, int* x, int* y) const
{
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display || !window)
        return false;
    const std::vector<unsigned long> extents = Property(display.get(), window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    Window child = None;
    if (extents.size() != 4 ||
        !XTranslateCoordinates(display.get(), window, DefaultRootWindow(display.get()), 0, 0, x, y, &child))
        return false;
    *x -= static_cast<int>(extents[0]);
    *y -= static_cast<int>(extents[2]);
    return true;
}

unsigned long XWindowOf(const wxTopLevelWindow& window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(window.GetHandle());
    return gdkWindow ? GDK_WINDOW_XID(gdkWindow) : 0;
}

unsigned long XWindowOf(const CWnd* topLevel)
{
    auto* window = dynamic_cast<wxTopLevelWindow*>(AfxTestWx(topLevel));
    return window ? XWindowOf(*window) : 0;
}

unsigned long ShownFileDialog()
{
    for (GtkWidget* dialog : FileDialogs())
        if (GdkWindow* window = gtk_widget_get_window(dialog))
            return GDK_WINDOW_XID(window);
    return 0;
}

void CancelFileDialogs()
{
    for (GtkWidget* dialog : FileDialogs())
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
}

std::vector<unsigned long> IconOf(unsigned long window)
{
    DisplayPtr display(XOpenDisplay(nullptr));
    return display && window ? Property(display.get(), window, "_NET_WM_ICON", XA_CARDINAL) : std::vector<unsigned long>();
}

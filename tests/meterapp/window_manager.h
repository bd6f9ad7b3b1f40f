// A window manager (openbox, scripts/deps.sh --tests) on the test's display,
// for what only a managed desktop shows: which window stands above which,
// which one is active, where the frames are. Without openbox it says why in
// SkipReason().
#pragma once

#include <string>
#include <vector>

class CWnd;
class wxTopLevelWindow;

class WindowManager {
public:
    // Starts openbox and waits until it manages the screen.
    WindowManager();
    // Ends it; the windows stay, unmanaged.
    ~WindowManager();

    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Empty when the window manager runs; otherwise why it does not.
    const std::string& SkipReason() const { return m_skip; }

    // The managed top-level windows from the bottom to the top.
    std::vector<unsigned long> Stacking() const;
    // The window the keyboard goes to; 0 for none.
    unsigned long Active() const;
    // Where the frame around a managed window (its title bar and borders)
    // has its top-left corner on the screen.
    bool FrameOrigin(unsigned long window, int* x, int* y) const;

private:
    std::string m_skip;
    int m_pid = -1;
};

// The X window of a shown top-level window; 0 without one.
unsigned long XWindowOf(const wxTopLevelWindow& window);
unsigned long XWindowOf(const CWnd* topLevel);
// The X window of the file dialog that GTK shows; 0 while none is shown.
unsigned long ShownFileDialog();
// Cancels the file dialogs that GTK shows, as their Cancel button does.
void CancelFileDialogs();
// The window's icons as the window manager reads them (_NET_WM_ICON).
std::vector<unsigned long> IconOf(unsigned long window);

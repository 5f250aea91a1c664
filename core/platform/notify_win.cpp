// Desktop notices on Windows: a notification from the program's icon in the
// notification area, which Windows 10 and 11 show as a toast and keep in the
// notification centre. Qt's own QSystemTrayIcon::showMessage would let
// Windows play its notification sound over the program's cue, so the
// notification is asked of the shell directly, silent, through the icon's
// own window (Qt's, titled "QTrayIconMessageWindow", on the GUI thread).
// Without the icon (no notification area yet) there is no notice. Windows
// shows one notification of an icon at a time: a later one replaces it, and
// withdrawing the one shown takes it off. A click on it reaches the icon,
// which hands it on (noticeClicked).
#include "native.h"

#include <windows.h>

#include <shellapi.h>

#include <iterator>
#include <string>

namespace zel::native {

namespace {

// The id Qt gives its icon.
constexpr UINT kIconId = 0;

quint32 last = 0;                // the last notice given
quint32 shown = 0;               // the notice the icon shows now, 0 for none
std::function<void()> shownLead; // what a click on it leads to

BOOL CALLBACK findIconWindow(HWND window, LPARAM found) {
    wchar_t title[32] = {};
    GetWindowTextW(window, title, int(std::size(title)));
    if (std::wstring(title) != L"QTrayIconMessageWindow") return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND iconWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findIconWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

void copy(const QString& text, wchar_t* to, int room) {
    const std::wstring wide = text.left(room - 1).toStdWString();
    wide.copy(to, wide.size());
    to[wide.size()] = L'\0';
}

bool balloon(HWND window, const QString& title, const QString& body) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = kIconId;
    data.uFlags = NIF_INFO;
    copy(title, data.szInfoTitle, int(std::size(data.szInfoTitle)));
    copy(body, data.szInfo, int(std::size(data.szInfo)));
    // The icon's own picture, and no sound: the program plays its cue.
    data.dwInfoFlags = NIIF_USER | NIIF_NOSOUND;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

} // namespace

// Windows shows a notification for as long as it likes, and keeps it in its
// notification centre: one without a box goes after passMs all the same,
// withdrawn by the caller.
quint32 notify(const QString& title, const QString& body, int, std::function<void()> lead) {
    const HWND window = iconWindow();
    // An empty text would take the notification off instead of showing it.
    if (!window || !balloon(window, title, body.isEmpty() ? QStringLiteral(" ") : body)) return 0;
    shown = ++last;
    shownLead = std::move(lead);
    return shown;
}

bool noticeClicked() {
    if (shown == 0 || !shownLead) return false;
    // The lead may show windows that run other events: a copy runs.
    const std::function<void()> lead = shownLead;
    lead();
    return true;
}

void withdraw(quint32 notice) {
    if (notice == 0 || notice != shown) return;
    shown = 0;
    shownLead = nullptr;
    // An empty text takes the icon's notification off.
    if (const HWND window = iconWindow()) balloon(window, QString(), QString());
}

} // namespace zel::native

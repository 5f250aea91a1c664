// One ZeL per settings file on Windows: the running one holds a named mutex
// and a message-only window, both named after the file; the system lets go
// of both when the process ends however it ends, so a killed program leaves
// nothing behind. A later start that finds the mutex taken lets the running
// one take the foreground and posts a message to its window, which brings it
// forward. Windows API only (the Windows build has no network library).
#include "native.h"

#include "platform.h"

#include <QCryptographicHash>

#include <windows.h>

#include <string>

namespace zel::native {

namespace {

const UINT kComeForward = WM_APP + 20;

struct Held {
    std::wstring name;
    HANDLE mutex = nullptr;
    HWND window = nullptr;
    std::function<void()> comeForward;

    void release() {
        if (window) DestroyWindow(window);
        if (mutex) CloseHandle(mutex);
        window = nullptr;
        mutex = nullptr;
        name.clear();
    }
};

Held& held() {
    static Held instance;
    return instance;
}

LRESULT CALLBACK receive(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == kComeForward) {
        if (held().comeForward) held().comeForward();
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

// The window's class bears the name, so that a later start finds it.
HWND makeWindow(const std::wstring& name) {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = receive;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = name.c_str();
    if (!RegisterClassExW(&type) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
    return CreateWindowExW(0, name.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           type.hInstance, nullptr);
}

// The running one may be making its window still: looked for a moment.
void askToComeForward(const std::wstring& name) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (const HWND window = FindWindowExW(HWND_MESSAGE, nullptr, name.c_str(), nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            AllowSetForegroundWindow(process);
            PostMessageW(window, kComeForward, 0, 0);
            return;
        }
        Sleep(20);
    }
}

} // namespace

SoleOnFile soleOnFile(const QString& canonicalPath, std::function<void()> comeForward) {
    // Windows names files without regard to case.
    const QByteArray hash =
        QCryptographicHash::hash(canonicalPath.toLower().toUtf8(), QCryptographicHash::Sha256)
            .toHex();
    const std::wstring name = L"ZeL-" + QString::fromLatin1(hash).toStdWString();
    Held& h = held();
    if (h.mutex && h.name == name) {
        h.comeForward = std::move(comeForward);
        return SoleOnFile::Alone;
    }
    h.release();
    const std::wstring mutexName = L"Local\\" + name;
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName.c_str());
    // Without it the program runs as it always did.
    if (!mutex) return SoleOnFile::Alone;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        askToComeForward(name);
        return SoleOnFile::CameForward;
    }
    h.mutex = mutex;
    h.name = name;
    h.window = makeWindow(name);
    h.comeForward = std::move(comeForward);
    return SoleOnFile::Alone;
}

} // namespace zel::native

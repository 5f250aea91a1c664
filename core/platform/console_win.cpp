// The command line's answers from a windowed program, which Windows starts
// without a console: on the console its output leads to, or where it was
// redirected (a file, a pipe: the bytes in the console's code page, or the
// system's when there is no console), else on the console of the program
// that started ZeL, written as text (any code page shows it), else in a
// message box.
#include "native.h"

#include <windows.h>

namespace zel::native {

namespace {

const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The text in the given code page, as bytes.
QByteArray encoded(const QString& text, UINT codePage) {
    const int size = WideCharToMultiByte(codePage, 0, wide(text), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    QByteArray bytes(size, '\0');
    WideCharToMultiByte(codePage, 0, wide(text), int(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

bool writeBytes(HANDLE handle, const QByteArray& bytes) {
    DWORD written = 0;
    return WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
           written == DWORD(bytes.size());
}

// A handle that leads to a file or a pipe (not to a console, nor nowhere).
bool redirected(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

// Text on a console, its lines ended as consoles want them.
bool writeConsole(HANDLE console, const QString& text) {
    const QString shown = QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    DWORD written = 0;
    return WriteConsoleW(console, wide(shown), DWORD(shown.size()), &written, nullptr);
}

} // namespace

void tellPlayer(const QString& text, bool error) {
    const HANDLE inherited = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    // The console of the program that started ZeL; or one ZeL is in already
    // (the call then fails as access denied).
    const bool console =
        AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED;
    DWORD mode = 0;
    if (inherited && inherited != INVALID_HANDLE_VALUE && GetConsoleMode(inherited, &mode) &&
        writeConsole(inherited, text))
        return;
    if (redirected(inherited) &&
        writeBytes(inherited, encoded(text, console ? GetConsoleOutputCP() : GetACP())))
        return;
    if (console) {
        const HANDLE out =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (out != INVALID_HANDLE_VALUE) {
            // The prompt was written before ZeL started (the console's
            // program does not wait for a windowed one): the answer begins
            // on a line of its own.
            const bool done = writeConsole(out, QStringLiteral("\n") + text);
            CloseHandle(out);
            if (done) return;
        }
    }
    MessageBoxW(nullptr, wide(text), L"ZeL", MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

} // namespace zel::native

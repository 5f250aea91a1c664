// One ZeL per settings file on Windows. The file is told by what it is, not
// by how its path is spelled: its volume's serial number and its file index
// when it exists, and always its folder's with its name (in lower case:
// Windows names files without regard to case; a missing folder is replaced
// by the nearest one that exists, with the rest of the path). The running
// one holds, for each of these, a named mutex in the session's own namespace
// (Local\) and a message-only window; the system lets go of both when the
// process ends however it ends, so a killed program leaves nothing behind.
//
// Another session cannot reach the Local\ namespace of this one. Another
// account's process in the same session could make a mutex of the name
// first: the mutex is made for this account alone, and one found made by
// another account is not counted (the start goes on), nor is a window of
// another account's process. A later start that finds the mutex taken lets
// the running one take the foreground and sends a message to its window,
// which brings it forward; a window that does not take the message within a
// few seconds (a hung program) is reported. Windows API only (the Windows
// build has no network library).
#include "native.h"

#include "platform.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <string>
#include <vector>

namespace zel::native {

namespace {

const UINT kComeForward = WM_APP + 20;
// How long a later start waits for the running one's window to appear and
// to take the message.
const DWORD kWindowWaitMs = 1000;
const UINT kAnswerWaitMs = 2500;

// The volume and index of a file or folder that exists; "" otherwise.
QByteArray indexOf(const QString& path) {
    const HANDLE file =
        CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                    FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!read) return {};
    return QByteArray::number(quint64(info.dwVolumeSerialNumber)) + ':' +
           QByteArray::number((quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

struct Identity {
    QByteArray file;   // "f:<volume>:<index>", empty when the file is missing
    QByteArray folder; // "d:<volume>:<index>:<rest of the path, lower case>"
};

Identity identityOf(const QString& path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray file = indexOf(clean);
    QString folder = QFileInfo(clean).path(), rest = QFileInfo(clean).fileName();
    QByteArray index;
    while ((index = indexOf(folder)).isEmpty()) {
        const QFileInfo above(folder);
        if (above.path() == folder) break;
        rest = above.fileName() + u'/' + rest;
        folder = above.path();
    }
    return {file.isEmpty() ? QByteArray() : "f:" + file,
            "d:" + index + ':' + rest.toLower().toUtf8()};
}

std::wstring nameOf(const QByteArray& key) {
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return L"ZeL-" + QString::fromLatin1(hash).toStdWString();
}

// The account of this process, and the owner it gives what it makes.
struct Account {
    std::vector<BYTE> user, owner;
    PSID userSid() {
        return user.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    }
    PSID ownerSid() {
        return owner.empty() ? nullptr : reinterpret_cast<TOKEN_OWNER*>(owner.data())->Owner;
    }
};

std::vector<BYTE> tokenPart(HANDLE token, TOKEN_INFORMATION_CLASS part) {
    DWORD size = 0;
    GetTokenInformation(token, part, nullptr, 0, &size);
    std::vector<BYTE> bytes(size);
    if (!size || !GetTokenInformation(token, part, bytes.data(), size, &size)) return {};
    return bytes;
}

Account& account() {
    static Account mine = [] {
        Account a;
        HANDLE token = nullptr;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
            a.user = tokenPart(token, TokenUser);
            a.owner = tokenPart(token, TokenOwner);
            CloseHandle(token);
        }
        return a;
    }();
    return mine;
}

bool isOurs(PSID sid) {
    Account& a = account();
    return sid && ((a.userSid() && EqualSid(sid, a.userSid())) ||
                   (a.ownerSid() && EqualSid(sid, a.ownerSid())));
}

// Whether the process that runs a window is of this account.
bool windowIsOurs(HWND window, DWORD& process) {
    process = 0;
    GetWindowThreadProcessId(window, &process);
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (!handle) return false;
    HANDLE token = nullptr;
    bool ours = false;
    if (OpenProcessToken(handle, TOKEN_QUERY, &token)) {
        std::vector<BYTE> user = tokenPart(token, TokenUser);
        ours = !user.empty() && isOurs(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
        CloseHandle(token);
    }
    CloseHandle(handle);
    return ours;
}

// A mutex only this account may open, so that no other account's start
// takes it for its own either.
HANDLE makeMutex(const std::wstring& name) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    LPWSTR user = nullptr;
    if (account().userSid() && ConvertSidToStringSidW(account().userSid(), &user)) {
        const std::wstring sddl = L"D:P(A;;GA;;;" + std::wstring(user) + L")";
        ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                             &descriptor, nullptr);
        LocalFree(user);
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const HANDLE mutex = CreateMutexW(descriptor ? &attributes : nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    if (descriptor) LocalFree(descriptor);
    SetLastError(error);
    return mutex;
}

// Whether a mutex that existed was made by this account.
bool madeByUs(HANDLE mutex) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool ours = isOurs(owner);
    LocalFree(descriptor);
    return ours;
}

struct Name {
    HANDLE mutex = nullptr;
    HWND window = nullptr;
    ~Name() {
        if (window) DestroyWindow(window);
        if (mutex) CloseHandle(mutex);
    }
};

struct Held {
    QString path;
    Identity identity;
    std::vector<std::unique_ptr<Name>> names;
    std::function<void()> comeForward;

    void release() {
        names.clear();
        path.clear();
        identity = {};
    }
};

Held& held() {
    static Held instance;
    return instance;
}

LRESULT CALLBACK receive(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == kComeForward) {
        if (held().comeForward) held().comeForward();
        return 1;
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

// The running one may be making its window still: looked for a moment. A
// window of another account's is none of its.
SoleOnFile askToComeForward(const std::wstring& name) {
    const ULONGLONG end = GetTickCount64() + kWindowWaitMs;
    for (;;) {
        for (HWND window = nullptr;
             (window = FindWindowExW(HWND_MESSAGE, window, name.c_str(), nullptr));) {
            DWORD process = 0;
            if (!windowIsOurs(window, process)) continue;
            AllowSetForegroundWindow(process);
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(window, kComeForward, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                     kAnswerWaitMs, &result))
                return SoleOnFile::Silent;
            return SoleOnFile::CameForward;
        }
        if (GetTickCount64() >= end) return SoleOnFile::Silent;
        Sleep(20);
    }
}

// Takes one name of the file, or finds who has it (found is then not Alone).
std::unique_ptr<Name> claim(const QByteArray& key, SoleOnFile& found) {
    found = SoleOnFile::Alone;
    const std::wstring name = nameOf(key);
    const HANDLE mutex = makeMutex(L"Local\\" + name);
    // Without it (or with one another account made first) the program runs
    // as it always did.
    if (!mutex) return nullptr;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        const bool ours = madeByUs(mutex);
        CloseHandle(mutex);
        if (ours) found = askToComeForward(name);
        return nullptr;
    }
    auto held = std::make_unique<Name>();
    held->mutex = mutex;
    held->window = makeWindow(name);
    return held;
}

// The file this one runs on was missing when it started, and the start makes
// it at once: once made, it holds the file's own name too, which a later
// start by another path (a hard link) meets.
void holdTheFileOnceMade() {
    Held& h = held();
    if (h.names.empty() || !h.identity.file.isEmpty()) return;
    const QByteArray index = indexOf(h.path);
    if (index.isEmpty()) return;
    h.identity.file = "f:" + index;
    SoleOnFile found = SoleOnFile::Alone;
    if (std::unique_ptr<Name> name = claim(h.identity.file, found))
        h.names.push_back(std::move(name));
}

} // namespace

SoleOnFile soleOnFile(const QString& canonicalPath, std::function<void()> comeForward) {
    const Identity identity = identityOf(canonicalPath);
    Held& h = held();
    if (!h.names.empty() && h.path == canonicalPath && h.identity.folder == identity.folder) {
        h.comeForward = std::move(comeForward);
        return SoleOnFile::Alone;
    }
    h.release();
    std::vector<std::unique_ptr<Name>> names;
    for (const QByteArray& key : {identity.file, identity.folder}) {
        if (key.isEmpty()) continue;
        SoleOnFile found = SoleOnFile::Alone;
        std::unique_ptr<Name> name = claim(key, found);
        if (found != SoleOnFile::Alone) return found;
        if (name) names.push_back(std::move(name));
    }
    h.path = canonicalPath;
    h.identity = identity;
    h.names = std::move(names);
    h.comeForward = std::move(comeForward);
    if (identity.file.isEmpty())
        QTimer::singleShot(0, QCoreApplication::instance(), &holdTheFileOnceMade);
    return SoleOnFile::Alone;
}

} // namespace zel::native

// Writing a file whole on Windows. The new bytes go to a fresh file beside
// the old one, reach the disk, are read back, and only then take the old
// one's place through ReplaceFileW, which keeps the old file's attributes and
// access rights; where the folder takes no new file but the file itself may
// be written, they are written in place instead.
#include "savefile.h"

#include <QDir>
#include <QRandomGenerator>

#include <windows.h>

#include <algorithm>

namespace zel {

namespace {

// The system's wording of a Windows error code.
QString reason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD size = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString result = size ? QString::fromWCharArray(text, int(size)).trimmed()
                          : QStringLiteral("erreur %1").arg(error);
    LocalFree(text);
    return result;
}

const QString kIncomplete = QStringLiteral("écriture incomplète");

const wchar_t* wide(const QString& path) {
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool close() {
        const bool closed = !valid() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file a symbolic link names, so that the link stays as the player made
// it and its target gets the new bytes; the path itself when it names no
// existing file.
QString finalPath(const QString& path) {
    const Handle file(CreateFileW(wide(path), 0, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return path;
    wchar_t buffer[32768];
    const DWORD size = GetFinalPathNameByHandleW(file.get(), buffer, 32768,
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0 || size >= 32768) return path;
    return QString::fromWCharArray(buffer, int(size));
}

bool seekStart(HANDLE file) {
    LARGE_INTEGER zero{};
    return SetFilePointerEx(file, zero, nullptr, FILE_BEGIN);
}

DWORD writeAll(HANDLE file, const QByteArray& bytes) {
    if (!seekStart(file)) return GetLastError();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = DWORD(std::min<qsizetype>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.constData() + done, chunk, &written, nullptr))
            return GetLastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        done += written;
    }
    return SetEndOfFile(file) ? ERROR_SUCCESS : GetLastError();
}

// The whole file from its first byte; false with the last error set on a
// read error.
bool readAll(HANDLE file, QByteArray& bytes) {
    bytes.clear();
    if (!seekStart(file)) return false;
    char buffer[4096];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) return false;
        if (read == 0) return true;
        bytes.append(buffer, read);
    }
}

// Makes the open file hold exactly content, on the disk, and checks by
// reading it back: a full disk may accept part of a write and report success.
QString replaceContent(HANDLE file, const QByteArray& content) {
    if (const DWORD error = writeAll(file, content)) return reason(error);
    if (!FlushFileBuffers(file)) return reason(GetLastError());
    QByteArray back;
    if (!readAll(file, back)) return reason(GetLastError());
    return back == content ? QString() : kIncomplete;
}

// The save where the folder takes no new file: the same file gets the new
// bytes; if they do not all arrive, the old ones are put back.
QString writeInPlace(const QString& target, const QByteArray& content, DWORD folderError) {
    Handle file(CreateFileW(wide(target), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return reason(folderError);
    QByteArray before;
    if (!readAll(file.get(), before)) return reason(GetLastError());
    const QString failure = replaceContent(file.get(), content);
    if (failure.isEmpty()) return file.close() ? QString() : reason(GetLastError());
    replaceContent(file.get(), before);
    return failure;
}

// A fresh file beside the target, made exclusively: never an existing file
// nor a link planted under the name.
HANDLE createFresh(const QString& target, QString& temp) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = target + QStringLiteral(".new-%1").arg(QRandomGenerator::system()->generate(), 8, 16,
                                                      QLatin1Char('0'));
        const HANDLE file = CreateFileW(wide(temp), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

QString writeBeside(const QString& target, const QByteArray& content, bool exists, QString& temp,
                    DWORD& createError) {
    Handle file(createFresh(target, temp));
    if (!file.valid()) {
        createError = GetLastError();
        temp.clear();
        return reason(createError);
    }
    const QString failure = replaceContent(file.get(), content);
    if (!failure.isEmpty()) return failure;
    if (!file.close()) return reason(GetLastError());
    const bool replaced = exists ? ReplaceFileW(wide(target), wide(temp), nullptr,
                                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                 : MoveFileExW(wide(temp), wide(target), MOVEFILE_WRITE_THROUGH);
    if (!replaced) return reason(GetLastError());
    temp.clear();
    return {};
}

// The name createFresh gives a fresh file: the target's name, ".new-" and
// eight hexadecimal digits.
bool isFreshName(const QString& name, const QString& target) {
    const QString head = target + QStringLiteral(".new-");
    if (name.size() != head.size() + 8 || !name.startsWith(head, Qt::CaseInsensitive)) return false;
    for (qsizetype i = head.size(); i < name.size(); ++i) {
        const QChar c = name[i];
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    }
    return true;
}

bool missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

} // namespace

WholeRead readWhole(const QString& path, qint64 most) {
    const QString target = finalPath(QDir::toNativeSeparators(path));
    const DWORD attributes = GetFileAttributesW(wide(target));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return WholeRead::refused(
            missing(error) ? WholeRead::Status::Missing : WholeRead::Status::Failed, reason(error));
    }
    const WholeRead notAFile = WholeRead::notAFile();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return notAFile;
    const Handle file(CreateFileW(wide(target), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        return WholeRead::refused(
            missing(error) ? WholeRead::Status::Missing : WholeRead::Status::Failed, reason(error));
    }
    // A pipe, a console or another device is not read.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return notAFile;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        return WholeRead::refused(WholeRead::Status::Failed, reason(GetLastError()));
    const WholeRead tooBig = WholeRead::tooBig(most);
    if (size.QuadPart > most) return tooBig;
    WholeRead read;
    // Up to one byte more than allowed, which tells a file that grew past
    // the limit since its size was read.
    read.bytes.resize(qsizetype(most) + 1);
    qsizetype done = 0;
    while (done < read.bytes.size()) {
        DWORD n = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(read.bytes.size() - done, 1 << 20));
        if (!ReadFile(file.get(), read.bytes.data() + done, chunk, &n, nullptr))
            return WholeRead::refused(WholeRead::Status::Failed, reason(GetLastError()));
        if (n == 0) break;
        done += n;
    }
    if (done > most) return tooBig;
    read.bytes.truncate(done);
    read.status = WholeRead::Status::Read;
    return read;
}

int removeSaveLeftovers(const QString& path) {
    const QString target = finalPath(QDir::toNativeSeparators(path));
    const qsizetype slash = target.lastIndexOf(u'\\');
    const QString folder = slash < 0 ? QStringLiteral(".") : target.left(slash);
    const QString base = target.mid(slash + 1);
    WIN32_FIND_DATAW found{};
    const QString pattern = folder + QStringLiteral("\\") + base + QStringLiteral(".new-*");
    const HANDLE search = FindFirstFileW(wide(pattern), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int removed = 0;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        // Never a folder or a link that merely bears such a name.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (isFreshName(name, base) && DeleteFileW(wide(folder + QStringLiteral("\\") + name)))
            ++removed;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removed;
}

QString saveWhole(const QString& path, const QByteArray& content) {
    const QString target = finalPath(QDir::toNativeSeparators(path));
    const DWORD attributes = GetFileAttributesW(wide(target));
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return reason(GetLastError());
    if (exists) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return reason(ERROR_ACCESS_DENIED);
        // A file the player made read-only is left as it is.
        if (attributes & FILE_ATTRIBUTE_READONLY) return reason(ERROR_ACCESS_DENIED);
        const Handle writable(CreateFileW(wide(target), GENERIC_WRITE, kShareAll, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!writable.valid()) return reason(GetLastError());
    }

    QString temp;
    DWORD createError = ERROR_SUCCESS;
    const QString failure = writeBeside(target, content, exists, temp, createError);
    if (!temp.isEmpty()) DeleteFileW(wide(temp));
    if (exists && createError == ERROR_ACCESS_DENIED)
        return writeInPlace(target, content, createError);
    return failure;
}

} // namespace zel

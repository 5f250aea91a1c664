// The program's Windows calls, run on Windows (under Wine in the test
// command): the whole-file save and read, the true clock, the one ZeL per
// settings file across two processes, the settings file's code page against
// Windows' own, and the command line's answer down a pipe.
#include "codepage.h"
#include "platform.h"
#include "printqstring.h"
#include "savefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

using namespace zel;

namespace {

const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// Everything a handle gives until its end.
QByteArray readToEnd(HANDLE handle) {
    QByteArray bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(handle, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    return bytes;
}

// ---- The whole-file save and read ----

class WindowsSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Paths in any script: accents, a space, a sign outside Latin-1.
        folder = QDir(dir.path()).filePath(QStringLiteral("Paramètres ü €"));
        ASSERT_TRUE(QDir().mkpath(folder));
        path = QDir(folder).filePath(QStringLiteral("zel.prm"));
    }
    void TearDown() override {
        // A read-only file stays in the way of the folder's removal.
        SetFileAttributesW(wide(nativePath()), FILE_ATTRIBUTE_NORMAL);
    }
    QString nativePath() const { return QDir::toNativeSeparators(path); }
    void put(const QString& file, const QByteArray& bytes) const {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray bytes() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    DWORD attributes() const { return GetFileAttributesW(wide(nativePath())); }
    QStringList entries() const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString folder;
    QString path;
};

TEST_F(WindowsSave, AFileThePlayerMadeReadOnlyIsRefusedAndLeftAsItWas) {
    put(path, "old\r\n");
    ASSERT_TRUE(SetFileAttributesW(wide(nativePath()), FILE_ATTRIBUTE_READONLY));
    EXPECT_NE(saveWhole(path, "new\r\n"), QString());
    EXPECT_TRUE(attributes() & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(bytes(), QByteArray("old\r\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("zel.prm")});
}

// The new bytes come as a file of their own that takes the old one's place:
// a reader that had the old file open (sharing it, as programs that let
// others replace a file do) goes on reading the old bytes whole, never a mix.
TEST_F(WindowsSave, AFileIsReplacedAtOnce) {
    const QByteArray old(5000, 'o');
    put(path, old);
    const HANDLE reader = CreateFileW(wide(nativePath()), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(saveWhole(path, "new\r\n"), QString());
    EXPECT_EQ(readToEnd(reader), old);
    CloseHandle(reader);
    EXPECT_EQ(bytes(), QByteArray("new\r\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("zel.prm")});
}

TEST_F(WindowsSave, ANewFileIsMadeAndEveryContentWrittenWhole) {
    // From no file, then longer and shorter contents over it.
    for (const QByteArray& content :
         {QByteArray("premier\r\n"), QByteArray(3 << 20, 'x'), QByteArray("court"), QByteArray()}) {
        SCOPED_TRACE(content.size());
        EXPECT_EQ(saveWhole(path, content), QString());
        EXPECT_EQ(bytes(), content);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("zel.prm")});
    }
}

TEST_F(WindowsSave, ASaveIntoAMissingFolderFailsAndMakesNothing) {
    const QString missing = QDir(folder).filePath(QStringLiteral("absent/zel.prm"));
    EXPECT_NE(saveWhole(missing, "x"), QString());
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(WindowsSave, OnlyAnExistingFileIsReadAndOnlyUpToTheLimit) {
    using S = WholeRead::Status;
    put(path, "abc");
    const WholeRead read = readWhole(path, 3);
    EXPECT_EQ(read.status, S::Read);
    EXPECT_EQ(read.bytes, QByteArray("abc"));
    EXPECT_EQ(readWhole(path, 2).status, S::TooBig);
    EXPECT_EQ(readWhole(QDir(folder).filePath(QStringLiteral("absent.prm")), 8).status, S::Missing);
    EXPECT_EQ(readWhole(QDir(folder).filePath(QStringLiteral("absent/zel.prm")), 8).status,
              S::Missing);
    EXPECT_EQ(readWhole(folder, 8).status, S::NotAFile);
    put(path, {});
    EXPECT_EQ(readWhole(path, 0).status, S::Read);
}

TEST_F(WindowsSave, OnlyTheFreshFilesOfAnInterruptedSaveAreRemoved) {
    put(path, "kept");
    const QStringList fresh = {QStringLiteral("zel.prm.new-0123abcd"),
                               QStringLiteral("zel.prm.new-ffffffff")};
    const QStringList others = {
        // Names the save never gives (it writes its digits in lower case;
        // Windows' names ignore case, so these are other digits).
        QStringLiteral("zel.prm.new-4567CDEF"),   QStringLiteral("zel.prm.new-0123abc"),
        QStringLiteral("zel.prm.new-0123abcde"),  QStringLiteral("zel.prm.new-0123abcg"),
        QStringLiteral("autre.prm.new-0123abcd"),
    };
    for (const QString& name : fresh + others)
        put(QDir(folder).filePath(name), "left");
    // A folder bearing such a name is never removed.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("zel.prm.new-89abcdef")));
    EXPECT_EQ(removeSaveLeftovers(path), 2);
    QStringList left = others;
    left << QStringLiteral("zel.prm") << QStringLiteral("zel.prm.new-89abcdef");
    left.sort(Qt::CaseInsensitive);
    QStringList found = entries();
    found.sort(Qt::CaseInsensitive);
    EXPECT_EQ(found, left);
    EXPECT_EQ(bytes(), QByteArray("kept"));
}

// ---- The true clock ----

TEST(WindowsClock, TheTrueClockGoesAtTheSpeedOfTime) {
    Platform& system = qtPlatform();
    // Each reading of the elapsed timer between two of the true clock: a
    // moment the process was held up only widens the bounds.
    QElapsedTimer elapsed;
    const qint64 startLow = system.trueClockMs();
    elapsed.start();
    const qint64 startHigh = system.trueClockMs();
    while (system.trueClockMs() < startHigh + 300 && elapsed.elapsed() < 10'000)
        SwitchToThread();
    const qint64 endLow = system.trueClockMs();
    const qint64 took = elapsed.elapsed();
    const qint64 endHigh = system.trueClockMs();
    // The coarsest step of the clocks it may read (GetTickCount64's, 15.6
    // ms), and the elapsed timer's millisecond.
    const qint64 step = 17;
    EXPECT_GE(endLow - startHigh, 300);
    EXPECT_GE(took, endLow - startHigh - step);
    EXPECT_LE(took, endHigh - startLow + step);
}

TEST(WindowsClock, AWaitForTheTrueClockEndsAtItsMoment) {
    Platform& system = qtPlatform();
    for (const qint64 ahead : {1, 3, 7, 20}) {
        const qint64 now = system.trueClockMs();
        system.waitForTrueClock(now + ahead);
        EXPECT_GE(system.trueClockMs(), now + ahead) << ahead;
    }
}

// The value Windows (8 and later) counts its boots in.
const wchar_t* const kBootKey =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management\\"
    L"PrefetchParameters";

bool hasBootCount() {
    DWORD count = 0, size = sizeof count;
    return RegGetValueW(HKEY_LOCAL_MACHINE, kBootKey, L"BootId", RRF_RT_REG_DWORD, nullptr, &count,
                        &size) == ERROR_SUCCESS;
}

// Where the system keeps no count of its boots (Wine), the boot is named
// after the minute it began on the wall clock (Windows' file time, from
// 1601); where it does, after that count: the test writes one for a moment
// where there is none and it may.
TEST(WindowsClock, TheBootIsNamedAfterTheSystemsCountOrItsBeginning) {
    Platform& system = qtPlatform();
    const QRegularExpression named(QStringLiteral("^[wt]-[0-9]+$"));
    if (hasBootCount()) {
        const QByteArray boot = system.bootId();
        EXPECT_TRUE(boot.startsWith("w-") && named.match(QString::fromLatin1(boot)).hasMatch())
            << boot.constData();
        return;
    }
    const QByteArray boot = system.bootId();
    ASSERT_TRUE(boot.startsWith("t-") && named.match(QString::fromLatin1(boot)).hasMatch())
        << boot.constData();
    constexpr qint64 k1601To1970Ms = 11'644'473'600'000;
    const qint64 began = (system.wallClockMs() + k1601To1970Ms - system.trueClockMs()) / 60'000;
    EXPECT_NEAR(double(boot.mid(2).toLongLong()), double(began), 1.0) << boot.constData();

    const DWORD count = 41;
    if (RegSetKeyValueW(HKEY_LOCAL_MACHINE, kBootKey, L"BootId", REG_DWORD, &count, sizeof count) !=
        ERROR_SUCCESS)
        return; // not the administrator
    EXPECT_EQ(system.bootId(), QByteArray("w-41"));
    EXPECT_EQ(RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kBootKey, L"BootId"), LSTATUS(ERROR_SUCCESS));
    EXPECT_TRUE(system.bootId().startsWith("t-"));
}

// ---- One ZeL per settings file, across processes ----

class WindowsSole : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const char* name) const {
        return QDir::toNativeSeparators(QDir(dir.path()).filePath(QString::fromUtf8(name)));
    }
    // This test program again, as the helper that holds the file.
    std::unique_ptr<QProcess> holder(const QString& file) {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QCoreApplication::applicationFilePath());
        process->setArguments({QStringLiteral("--hold"), file});
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start();
        return process;
    }
    // The helper's next line, "" when none comes.
    static QByteArray lineOf(QProcess& process) {
        QElapsedTimer waited;
        waited.start();
        while (!process.canReadLine() && waited.elapsed() < 30'000)
            if (!process.waitForReadyRead(1000) && process.state() == QProcess::NotRunning) break;
        return process.readLine().trimmed();
    }

    QTemporaryDir dir;
};

TEST_F(WindowsSole, ALaterStartOnTheFileIsRefusedAndBringsTheRunningOneForward) {
    const QString settings = file("Mon zel é.prm");
    const auto running = holder(settings);
    ASSERT_EQ(lineOf(*running), QByteArray("held"));
    // The same file, however its name is cased (Windows names files
    // without regard to case).
    bool calledHere = false;
    EXPECT_FALSE(qtPlatform().soleOnFile(settings.toUpper(), [&] { calledHere = true; }));
    EXPECT_EQ(lineOf(*running), QByteArray("forward"));
    ASSERT_TRUE(running->waitForFinished(30'000));
    EXPECT_EQ(running->exitCode(), 0);
    EXPECT_FALSE(calledHere);
    // It ended: the file is free.
    EXPECT_TRUE(qtPlatform().soleOnFile(settings, {}));
}

TEST_F(WindowsSole, WhileThisOneHoldsTheFileALaterStartEndsAndCallsItForward) {
    const QString settings = file("zel.prm");
    int forward = 0;
    ASSERT_TRUE(qtPlatform().soleOnFile(settings, [&] { ++forward; }));
    const auto later = holder(settings);
    EXPECT_EQ(lineOf(*later), QByteArray("another"));
    ASSERT_TRUE(later->waitForFinished(30'000));
    EXPECT_EQ(later->exitCode(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return forward > 0; }, 10'000));
    EXPECT_EQ(forward, 1);
    // Another file is another ZeL's.
    const auto elsewhere = holder(file("monde2.prm"));
    EXPECT_EQ(lineOf(*elsewhere), QByteArray("held"));
    elsewhere->kill();
    elsewhere->waitForFinished(30'000);
}

TEST_F(WindowsSole, AKilledHolderLeavesTheFileFree) {
    const QString settings = file("zel.prm");
    const auto running = holder(settings);
    ASSERT_EQ(lineOf(*running), QByteArray("held"));
    running->kill();
    ASSERT_TRUE(running->waitForFinished(30'000));
    EXPECT_TRUE(qtPlatform().soleOnFile(settings, {}));
    // And this one, holding it now, refuses the next.
    const auto later = holder(settings);
    EXPECT_EQ(lineOf(*later), QByteArray("another"));
    later->waitForFinished(30'000);
}

// ---- The settings file's code page ----

// The program's own table of code page 1252 is Windows' own, byte for byte.
TEST(WindowsCodePage, IsWindows1252ByteForByte) {
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        wchar_t character = 0;
        ASSERT_EQ(MultiByteToWideChar(1252, 0, &byte, 1, &character, 1), 1) << b;
        EXPECT_EQ(fromCodePage(QByteArray(1, byte)), QString(QChar(char16_t(character)))) << b;
    }
    const QString text = QStringLiteral("Épée à 12 € ; « Zoé » œuvre — fin");
    char bytes[128];
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, wide(text), int(text.size()),
                                         bytes, sizeof bytes, nullptr, &lossy);
    ASSERT_GT(size, 0);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(toCodePage(text), QByteArray(bytes, size));
    EXPECT_EQ(fromCodePage(toCodePage(text)), text);
    EXPECT_EQ(toCodePage(QStringLiteral("é€")), QByteArray("\xE9\x80"));
    EXPECT_EQ(fromCodePage("\xE9\x80"), QStringLiteral("é€"));
}

// ---- The command line's answer ----

// Where the output leads to a pipe (a script reading `zel.exe --version`),
// the answer goes down it as the bytes of the console's code page (or the
// system's, without a console: so under Wine), its lines ended as written;
// an error goes down the standard error.
TEST(WindowsConsole, TheAnswerGoesDownAPipeInTheConsolesCodePage) {
    struct Case {
        UINT codePage;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {1252, QStringLiteral("Année : 12 €\nfin\n"),
         QByteArray("Ann\xE9"
                    "e : 12 \x80\nfin\n")},
        {850, QStringLiteral("Année\nfin\n"),
         QByteArray("Ann\x82"
                    "e\nfin\n")},
        {437, QStringLiteral("Année\nfin\n"),
         QByteArray("Ann\x82"
                    "e\nfin\n")},
    };
    const UINT before = GetConsoleOutputCP();
    // With a console, its code page set to each in turn; else the system's.
    std::vector<UINT> codePages{1252, 850};
    if (before == 0) codePages = {GetACP()};
    for (const UINT codePage : codePages) {
        if (before != 0) {
            ASSERT_TRUE(SetConsoleOutputCP(codePage)) << codePage;
        }
        const auto c = std::find_if(std::begin(cases), std::end(cases),
                                    [&](const Case& known) { return known.codePage == codePage; });
        ASSERT_NE(c, std::end(cases)) << "no case for the code page " << codePage;
        for (const bool error : {false, true}) {
            SCOPED_TRACE(testing::Message() << codePage << (error ? " error" : " output"));
            const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
            HANDLE read = nullptr, write = nullptr;
            ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 1 << 16));
            const HANDLE kept = GetStdHandle(which);
            SetStdHandle(which, write);
            tellPlayer(c->text, error);
            SetStdHandle(which, kept);
            CloseHandle(write);
            EXPECT_EQ(readToEnd(read), c->bytes);
            CloseHandle(read);
        }
    }
    if (before != 0) SetConsoleOutputCP(before);
}

} // namespace

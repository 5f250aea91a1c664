// One ZeL per settings file, between real processes (sole_probe takes the
// file as the program does): another account neither stops a start nor
// brings a ZeL forward; every path that reaches the file (a hard link, a
// bind mount, a linked folder for a file not made yet) finds the one ZeL; a
// ZeL that does not answer is reported within a few seconds. Run as root,
// which plays the player and, through setpriv, the account nobody.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kWait = 10000;

// A probe process, read line by line.
class Probe {
public:
    explicit Probe(const QStringList& command, const QProcessEnvironment& environment) {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(command.first(), command.mid(1));
    }
    ~Probe() {
        if (process_.state() == QProcess::NotRunning) return;
        ::kill(pid_t(process_.processId()), SIGCONT);
        process_.kill();
        process_.waitForFinished(kWait);
    }
    // The next line it writes; "" when it writes none within the bound.
    QByteArray line() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(kWait)) return {};
        return process_.readLine().trimmed();
    }
    // Every line it wrote until it ended, once its standard input is closed.
    QList<QByteArray> finish() {
        process_.closeWriteChannel();
        process_.waitForFinished(kWait);
        QList<QByteArray> lines;
        for (const QByteArray& l : process_.readAll().split('\n'))
            if (!l.trimmed().isEmpty()) lines << l.trimmed();
        return lines;
    }
    QProcess& process() { return process_; }

private:
    QProcess process_;
};

class Sole : public ::testing::Test {
public:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root, to play the account nobody";
        ASSERT_TRUE(dir.isValid() && runtime.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // The probe as nobody may not reach the build folder: a copy it can.
        ASSERT_TRUE(QFile::setPermissions(foreign.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ExeOwner | QFile::ReadOther |
                                                              QFile::ExeOther));
        foreignProbe = QDir(foreign.path()).filePath(QStringLiteral("sole_probe"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZEL_SOLE_PROBE), foreignProbe));
    }

    QString at(const QString& name) const { return QDir(root).filePath(name); }
    void write(const QString& name) const {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(at(name)).path()));
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("zel\r\n");
    }
    std::unique_ptr<Probe> probe(const QStringList& arguments) {
        return std::make_unique<Probe>(QStringList{QStringLiteral(ZEL_SOLE_PROBE)} + arguments,
                                       environment);
    }
    // The probe as the account nobody, without the player's runtime folder.
    std::unique_ptr<Probe> asNobody(const QStringList& arguments) {
        QProcessEnvironment plain = environment;
        plain.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        return std::make_unique<Probe>(QStringList{QStringLiteral("setpriv"),
                                                   QStringLiteral("--reuid=nobody"),
                                                   QStringLiteral("--regid=nogroup"),
                                                   QStringLiteral("--clear-groups"), foreignProbe} +
                                           arguments,
                                       plain);
    }
    // The names a ZeL on the file is met at, and what a later start asks there.
    QStringList meeting(const QString& path) {
        auto p = probe({QStringLiteral("meeting"), path});
        QStringList lines;
        for (const QByteArray& l : p->finish())
            lines << QString::fromUtf8(l);
        return lines;
    }

    QTemporaryDir dir, runtime, foreign;
    QString root, foreignProbe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

// Another account takes every name a ZeL of the player's could be met at
// first, the name earlier versions used among them, and answers "the same
// file" to all: the player's ZeL starts all the same, and a second one of
// the player's still finds it. Once the ZeL holds its names, that account's
// calls, with the player's very request, neither bring it forward nor get an
// answer; a start of the player's does.
TEST_F(Sole, AnotherAccountNeitherStopsAStartNorBringsAZeLForward) {
    write(QStringLiteral("zel.prm"));
    const QString path = at(QStringLiteral("zel.prm"));
    QStringList names = meeting(path);
    ASSERT_GE(names.size(), 3);
    const QString request = names.takeLast();
    const QString earlier =
        QStringLiteral("zel-0-") +
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();

    {
        auto squatter = asNobody(QStringList{QStringLiteral("squat"), earlier} + names);
        ASSERT_EQ(squatter->line(), "ready");
        auto first = probe({QStringLiteral("hold"), path});
        EXPECT_EQ(first->line(), "alone");
        auto second = probe({QStringLiteral("hold"), path});
        EXPECT_EQ(second->line(), "cameforward");
        EXPECT_EQ(first->line(), "forward");
        EXPECT_EQ(first->finish(), QList<QByteArray>{});
        squatter->finish();
    }

    auto first = probe({QStringLiteral("hold"), path});
    ASSERT_EQ(first->line(), "alone");
    auto knocker = asNobody(QStringList{QStringLiteral("knock"), request} + names);
    EXPECT_EQ(knocker->finish(), QList<QByteArray>(names.size(), "unanswered"));
    auto second = probe({QStringLiteral("hold"), path});
    EXPECT_EQ(second->line(), "cameforward");
    EXPECT_EQ(first->finish(), QList<QByteArray>{"forward"});
}

// The paths two starts are given, after what set them up, and whether they
// reach one file.
struct Paths {
    const char* what;
    std::function<void(Sole&)> setUp;
    QString first, second;
    bool same;
    bool firstMakesIt = false; // the file, missing, made by the first as it starts
};

TEST_F(Sole, EveryPathThatReachesTheFileFindsTheOneZeL) {
    auto link = [](const char* target, const char* name) {
        return [=](Sole& t) {
            ASSERT_TRUE(QFile::link(t.at(QLatin1String(target)), t.at(QLatin1String(name))));
        };
    };
    const Paths cases[] = {
        {"a hard link in another folder",
         [](Sole& t) {
             t.write(QStringLiteral("a/zel.prm"));
             ASSERT_TRUE(QDir().mkpath(t.at(QStringLiteral("b"))));
             ASSERT_EQ(::link(QFile::encodeName(t.at(QStringLiteral("a/zel.prm"))).constData(),
                              QFile::encodeName(t.at(QStringLiteral("b/lien.prm"))).constData()),
                       0);
         },
         "a/zel.prm", "b/lien.prm", true},
        {"a file not made yet through a linked folder",
         [&](Sole& t) {
             ASSERT_TRUE(QDir().mkpath(t.at(QStringLiteral("vrai"))));
             link("vrai", "lien")(t);
         },
         "lien/monde.prm", "vrai/monde.prm", true},
        {"folders not made yet under a linked one, as ~/.config a link",
         [&](Sole& t) {
             ASSERT_TRUE(QDir().mkpath(t.at(QStringLiteral("ailleurs"))));
             ASSERT_TRUE(QDir().mkpath(t.at(QStringLiteral("home"))));
             link("ailleurs", "home/.config")(t);
         },
         "home/.config/zel/zel.prm", "ailleurs/zel/zel.prm", true},
        {"a file the first made as it started", [](Sole&) {}, "monde.prm", "monde.prm", true, true},
        {"a file the first made, through a linked folder",
         [&](Sole& t) {
             ASSERT_TRUE(QDir().mkpath(t.at(QStringLiteral("vrai"))));
             link("vrai", "lien")(t);
         },
         "lien/monde.prm", "vrai/monde.prm", true, true},
        {"another file in the same folder",
         [](Sole& t) {
             t.write(QStringLiteral("zel.prm"));
             t.write(QStringLiteral("autre.prm"));
         },
         "zel.prm", "autre.prm", false},
        {"two files whose names differ by case alone",
         [](Sole& t) {
             t.write(QStringLiteral("zel.prm"));
             t.write(QStringLiteral("ZEL.prm"));
         },
         "zel.prm", "ZEL.prm", false},
    };
    for (const Paths& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir here;
        root = QFileInfo(here.path()).canonicalFilePath();
        c.setUp(*this);
        auto first = probe(QStringList{QStringLiteral("hold"), at(c.first)} +
                           (c.firstMakesIt ? QStringList{QStringLiteral("make")} : QStringList{}));
        ASSERT_EQ(first->line(), "alone");
        // A hard link made to it by then: the file itself is met there.
        if (c.firstMakesIt) {
            ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("b"))));
            ASSERT_EQ(::link(QFile::encodeName(at(c.second)).constData(),
                             QFile::encodeName(at(QStringLiteral("b/lien.prm"))).constData()),
                      0);
        }
        auto second = probe({QStringLiteral("hold"), at(c.second)});
        EXPECT_EQ(second->line(), c.same ? "cameforward" : "alone");
        EXPECT_EQ(second->finish(), QList<QByteArray>{});
        if (c.firstMakesIt) {
            auto third = probe({QStringLiteral("hold"), at(QStringLiteral("b/lien.prm"))});
            EXPECT_EQ(third->line(), "cameforward");
        }
        EXPECT_EQ(first->finish(), QList<QByteArray>(c.same + c.firstMakesIt, "forward"));
    }
}

// A ZeL that holds its file through a bind mount, in a mount namespace of
// its own, and one started on the folder mounted there: one file.
TEST_F(Sole, ABindMountReachesTheSameZeL) {
    write(QStringLiteral("vrai/zel.prm"));
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("monte"))));
    auto first = std::make_unique<Probe>(
        QStringList{QStringLiteral("unshare"), QStringLiteral("--mount"),
                    QStringLiteral("--propagation"), QStringLiteral("private"),
                    QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("mount --bind \"$1\" \"$2\" && exec \"$3\" hold \"$2/zel.prm\""),
                    QStringLiteral("sh"), at(QStringLiteral("vrai")), at(QStringLiteral("monte")),
                    QStringLiteral(ZEL_SOLE_PROBE)},
        environment);
    const QByteArray started = first->line();
    if (started.isEmpty()) GTEST_SKIP() << "no bind mount here";
    ASSERT_EQ(started, "alone");
    // Outside that namespace the mount point is an empty folder.
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("monte/zel.prm"))));
    auto second = probe({QStringLiteral("hold"), at(QStringLiteral("vrai/zel.prm"))});
    EXPECT_EQ(second->line(), "cameforward");
    EXPECT_EQ(first->finish(), QList<QByteArray>{"forward"});
}

// A ZeL stopped (SIGSTOP): the second start says it does not answer, and
// ends within a few seconds rather than waiting on it; it runs nothing.
TEST_F(Sole, AStoppedZeLIsReportedAndNeverWaitedOn) {
    write(QStringLiteral("zel.prm"));
    auto first = probe({QStringLiteral("hold"), at(QStringLiteral("zel.prm"))});
    ASSERT_EQ(first->line(), "alone");
    ASSERT_EQ(::kill(pid_t(first->process().processId()), SIGSTOP), 0);
    auto second = probe({QStringLiteral("hold"), at(QStringLiteral("zel.prm"))});
    EXPECT_EQ(second->line(), "silent");
    EXPECT_TRUE(second->process().waitForFinished(kWait));
    EXPECT_EQ(second->process().exitCode(), 3);
    ::kill(pid_t(first->process().processId()), SIGCONT);
}

} // namespace

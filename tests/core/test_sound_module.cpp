// The sound module as the program loads it: a cue readied ahead is the one its
// first open plays, a file changed before that open is read again (one that
// could not be read too), and every sound object is gone once the event loop
// has ended, before the application object is.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QPointer>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Call = void (*)(const QString&, const QString&);

class SoundModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        prepare = reinterpret_cast<Call>(library.resolve("zelSoundPrepare"));
        open = reinterpret_cast<Call>(library.resolve("zelSoundOpen"));
        ASSERT_TRUE(prepare && open);
        ASSERT_TRUE(dir.isValid());
    }

    // A cue file in the temporary folder, with the content of a shipped one.
    QString cue(const char* name, const char* shipped) const {
        const QString path = dir.filePath(QLatin1String(name) + QStringLiteral(".wav"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZEL_ASSETS "/sons/") + QLatin1String(shipped) +
                                    QStringLiteral(".wav"),
                                path));
        return path;
    }
    static QList<QSoundEffect*> effects() {
        return qApp->findChildren<QSoundEffect*>(Qt::FindDirectChildrenOnly);
    }

    // The cue files stay to the end of the process, as the program's cues
    // do: the program may still be reading them as a test ends, and ends
    // those reads on its way out.
    static QTemporaryDir& folder() {
        static QTemporaryDir made;
        return made;
    }

    QLibrary library{QStringLiteral(ZEL_SOUND_MODULE)};
    Call prepare = nullptr;
    Call open = nullptr;
    QTemporaryDir& dir = folder();
};

TEST_F(SoundModule, AReadiedCueIsTheOneItsFirstOpenPlays) {
    const QString path = cue("fc1", "fc1");
    prepare(path, QStringLiteral("fc1"));
    ASSERT_EQ(effects().size(), 1);
    QSoundEffect* readied = effects().first();
    EXPECT_EQ(readied->source().adjusted(QUrl::RemoveFragment), QUrl::fromLocalFile(path));
    EXPECT_FALSE(readied->isPlaying());

    prepare(path, QStringLiteral("fc1"));
    open(path, QStringLiteral("fc1"));
    open(path, QStringLiteral("fc1"));
    EXPECT_EQ(effects(), QList<QSoundEffect*>{readied});

    open(cue("FinOr", "FinOr"), QStringLiteral("FinOr")); // opened without readying
    EXPECT_EQ(effects().size(), 2);
}

TEST_F(SoundModule, TheFileCountsAsItIsAtItsFirstOpen) {
    const QString path = cue("FinLibre", "FinLibre");
    prepare(path, QStringLiteral("FinLibre"));
    const QPointer<QSoundEffect> readied = effects().value(0);
    ASSERT_TRUE(readied);
    cue("FinLibre", "fc2"); // replaced by the player while its countdown runs
    open(path, QStringLiteral("FinLibre"));
    EXPECT_FALSE(readied); // read again into a new one
    ASSERT_EQ(effects().size(), 1);
    const QPointer<QSoundEffect> opened = effects().first();

    cue("FinLibre", "fc3"); // once open, the alias keeps what it read
    open(path, QStringLiteral("FinLibre"));
    EXPECT_TRUE(opened);
    EXPECT_EQ(effects().size(), 1);
}

// The end of a read comes through the event loop.
bool readEnds(const QSoundEffect* effect) {
    return QTest::qWaitFor([effect] { return effect->status() != QSoundEffect::Loading; }, 10000);
}

TEST_F(SoundModule, AFileThatCouldNotBeReadIsReadAgainOnceReplaced) {
    const QString path = dir.filePath(QStringLiteral("FinLibre.wav"));
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("This is a text, not a sound of any kind.\n");
    broken.close();
    prepare(path, QStringLiteral("FinLibre"));
    ASSERT_EQ(effects().size(), 1);
    ASSERT_TRUE(readEnds(effects().first()));
    EXPECT_EQ(effects().first()->status(), QSoundEffect::Error);

    cue("FinLibre", "fc2"); // the player puts a sound in its place
    open(path, QStringLiteral("FinLibre"));
    ASSERT_EQ(effects().size(), 1);
    ASSERT_TRUE(readEnds(effects().first()));
    EXPECT_EQ(effects().first()->status(), QSoundEffect::Ready);
}

TEST_F(SoundModule, EverySoundIsReleasedWhenTheEventLoopEnds) {
    prepare(cue("fc1", "fc1"), QStringLiteral("fc1"));
    open(cue("ff1", "ff1"), QStringLiteral("ff1"));
    ASSERT_EQ(effects().size(), 2);

    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    ASSERT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(effects().isEmpty()); // the application object is still there

    // Nothing new is made afterwards, for a cue ending on the way out.
    open(cue("ff2", "ff2"), QStringLiteral("ff2"));
    prepare(cue("ff3", "ff3"), QStringLiteral("ff3"));
    EXPECT_TRUE(effects().isEmpty());
}

} // namespace

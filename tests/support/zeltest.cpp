/*
 * Builds and clears the global state a test runs in. SetUp points the fake platform at the
 * temporary folder before installing it, then empties the settings tables. TearDown goes the other
 * way: it deletes windows while the fake is still installed, and uninstalls it last. The file
 * helpers work under that same folder, so their files go when dir is destroyed.
 */
#include "zeltest.h"

#include "bzel.h"
#include "forms.h"
#include "numbers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>

namespace zel::test {

void ZelTest::SetUp() {
    // A failed ASSERT leaves SetUp here; GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(dir.isValid());
    fake.folder = dir.path();
    installPlatform(&fake);
    NumberFormat::setUser(NumberFormat::french());
    bZel::Villes.clear();
    bZel::Unites.clear();
    bZel::Fenetres.clear();
    bZel::MargeSaisie = QStringLiteral("\r\n\r\n\r\n\r\n");
}

void ZelTest::TearDown() {
    // The program's windows delete themselves on close; any still open goes now.
    // Deleting one also deletes its own top-level children (a list's popup),
    // so each is checked for being still alive when its turn comes.
    QList<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        open << w;
    // A QPointer turns null when its widget is deleted, where a raw pointer would dangle.
    for (const QPointer<QWidget>& w : open)
        if (w && w->testAttribute(Qt::WA_DeleteOnClose)) delete w.data();
    forms::reset();
    bZel::FixeCheminParam({});
    installPlatform(nullptr);
}

QString ZelTest::paramPath() const {
    return QDir(dir.path()).filePath(QStringLiteral("zel.prm"));
}

void ZelTest::writeParam(const QByteArray& content) const {
    QFile f(paramPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray ZelTest::readParam() const {
    QFile f(paramPath());
    // A file that cannot be opened reads as empty, just like an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QByteArray ZelTest::sampleParam() {
    return "120:45|300:612|455:230|610:508\r\n"
           "240:33.33: |180:20.20:oui|60:06.06: |180:24.24:oui|150:18.18:oui|180:22.22:oui|"
           "90:12.12:oui|120:15.15: |300:36.36: |360:48.48: |420:54.54: |480:60.61: \r\n"
           "16275:300:1:1:1|13380:300:0:1:1|9030:300:0:1000:0\r\n";
}

void ZelTest::addSound(const QString& cue) const {
    QDir(dir.path()).mkpath(QStringLiteral("sons"));
    QFile f(QDir(dir.path()).filePath(QStringLiteral("sons/") + cue + QStringLiteral(".wav")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
}

void ZelTest::removeSound(const QString& cue) const {
    QFile::remove(
        QDir(dir.path()).filePath(QStringLiteral("sons/") + cue + QStringLiteral(".wav")));
}

} // namespace zel::test

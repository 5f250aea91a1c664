// The fuzz targets' seed corpora, replayed through the targets' own checks
// with the normal compiler: every shipped input, and every finding kept in
// the corpus, goes on holding. scripts/fuzz.sh runs the same targets under
// libFuzzer and the sanitizers.
#include "fuzztarget.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The map is built on the first call, so a target can register even before this file's own globals
// are set up. Its keys come out sorted, which the folder check relies on.
QMap<QString, zel::fuzz::Entry>& registry() {
    static QMap<QString, zel::fuzz::Entry> targets;
    return targets;
}

// Carries a failed check from fail() out of the target to the seed loop, which catches this type
// alone.
struct CheckFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The targets named in fuzz/targets.cmake.
std::vector<std::string> listedTargets() {
    // Empty parts are skipped, so a stray comma makes no nameless target.
    std::vector<std::string> names;
    for (const QString& n : QString::fromLatin1(ZEL_FUZZ_TARGETS).split(u',', Qt::SkipEmptyParts))
        names.push_back(n.toStdString());
    return names;
}

class FuzzCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpus, EverySeedHoldsTheTargetsChecks) {
    const QString name = QString::fromStdString(GetParam());
    // value() gives a null entry for an unknown name and adds nothing to the map.
    const zel::fuzz::Entry entry = registry().value(name);
    ASSERT_NE(entry, nullptr) << "no target registered as " << name.toStdString();
    const QDir dir(QStringLiteral(ZEL_FUZZ_CORPUS "/") + name);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // Without this, a missing or empty folder would pass with no seed tried.
    ASSERT_FALSE(files.isEmpty()) << "no seeds in " << dir.path().toStdString();
    for (const QString& file : files) {
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray input = f.readAll();
        try {
            entry(reinterpret_cast<const std::uint8_t*>(input.constData()),
                  std::size_t(input.size()));
        } catch (const CheckFailed& e) {
            // Does not end the test, so the remaining seeds still run.
            ADD_FAILURE() << name.toStdString() << "/" << file.toStdString() << ": " << e.what();
        }
    }
}

// The target's name becomes the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(listedTargets()),
                         [](const auto& info) { return info.param; });

TEST(FuzzCorpus, EveryCorpusFolderHasItsTarget) {
    const QStringList folders =
        QDir(QStringLiteral(ZEL_FUZZ_CORPUS)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Fails both for a folder without a target and for a target without a folder.
    EXPECT_EQ(folders, QStringList(registry().keys()))
        << "fuzz/targets.cmake and fuzz/corpus/ differ";
}

} // namespace

// A second registration under the same name replaces the first.
bool zel::fuzz::registerTarget(const char* name, Entry entry) {
    registry().insert(QString::fromLatin1(name), entry);
    return true;
}

// Throwing leaves the target at the failed check, so nothing after it runs on that input.
void zel::fuzz::fail(const char* check, const char* file, int line) {
    throw CheckFailed(std::string(file) + ":" + std::to_string(line) + ": " + check);
}

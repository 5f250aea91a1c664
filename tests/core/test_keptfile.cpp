// Where the countdowns kept across runs are written.
#include "bzel.h"
#include "zeltest.h"

#include <QDir>
#include <QFileInfo>

using namespace zel::test;

namespace {

class KeptCountdownsFile : public ZelTest {};

TEST_F(KeptCountdownsFile, LiesBesideTheSettingsFileNamedAfterIt) {
    const QFileInfo kept(bZel::CheminDecomptes()), param(bZel::CheminParam());
    EXPECT_EQ(kept.absolutePath(), param.absolutePath());
    EXPECT_EQ(param.fileName(), QStringLiteral("zel.prm"));
    EXPECT_EQ(kept.fileName(), QStringLiteral("zel.decomptes"));
}

// Named after the settings file in use, and never that file itself: a
// settings file that already bears the kept file's suffix, in any case (the
// same file on a system whose names ignore case), gets the suffix once more.
TEST_F(KeptCountdownsFile, IsNamedAfterTheSettingsFileAndNeverIsIt) {
    const struct {
        const char* settings;
        const char* kept;
    } cases[] = {
        {"monde2.prm", "monde2.decomptes"},
        {"a.b.prm", "a.b.decomptes"},
        {"sans_suffixe", "sans_suffixe.decomptes"},
        {"monde.decomptes", "monde.decomptes.decomptes"},
        {"zel.DECOMPTES", "zel.DECOMPTES.decomptes"},
        {"zel.Decomptes", "zel.Decomptes.decomptes"},
        {".decomptes", ".decomptes.decomptes"},
        {"zel.decomptes.prm", "zel.decomptes.decomptes"},
    };
    for (const auto& c : cases) {
        const QString settings = QDir(dir.path()).filePath(QString::fromUtf8(c.settings));
        bZel::FixeCheminParam(settings);
        EXPECT_EQ(bZel::CheminParam(), settings);
        EXPECT_EQ(bZel::CheminDecomptes(), QDir(dir.path()).filePath(QString::fromUtf8(c.kept)))
            << c.settings;
        EXPECT_NE(bZel::CheminDecomptes().toLower(), settings.toLower()) << c.settings;
    }
}

} // namespace

// Where the countdowns kept across runs are written.
#include "bzel.h"
#include "zeltest.h"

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

} // namespace

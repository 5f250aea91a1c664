// What the tray's tooltip and the first line of its menu say of the running
// countdowns: the one with the least time left, with its time text.
#include "printqstring.h"
#include "tray.h"

#include <gtest/gtest.h>

using zel::RunningCountdown;

namespace {

struct LineCase {
    const char* name;
    std::vector<RunningCountdown> running;
    QString said;
};

class TrayLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TrayLine, NamesTheCountdownThatEndsNext) {
    EXPECT_EQ(zel::nextEndLine(GetParam().running), GetParam().said);
}

const QString kGold = QStringLiteral("Récolte d'or");
const QString kCity2 = QStringLiteral("Construction ville 2");
const QString kWave = QStringLiteral("Seconde vague");

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayLine,
    ::testing::Values(
        LineCase{"NoneRunning", {}, QStringLiteral("Aucun décompte en cours")},
        LineCase{
            "One", {{kGold, QStringLiteral("0:14:59")}}, QStringLiteral("Récolte d'or : 0:14:59")},
        // Hours count: 1:00:00 is later than 0:59:59.
        LineCase{"TheLeastTimeLeft",
                 {{kCity2, QStringLiteral("1:00:00")},
                  {kGold, QStringLiteral("0:59:59")},
                  {kWave, QStringLiteral("2:00:00")}},
                 QStringLiteral("Récolte d'or : 0:59:59")},
        LineCase{"ATieNamesTheFirst",
                 {{kCity2, QStringLiteral("0:05:00")}, {kWave, QStringLiteral("0:05:00")}},
                 QStringLiteral("Construction ville 2 : 0:05:00")},
        // A box's text that is no time (typed over while it runs) is left out.
        LineCase{"TextThatIsNoTimeIsLeftOut",
                 {{kCity2, QStringLiteral("bientôt")}, {kWave, QStringLiteral("0:00:30")}},
                 QStringLiteral("Seconde vague : 0:00:30")},
        LineCase{"OnlyTextsThatAreNoTime",
                 {{kCity2, QStringLiteral("")}},
                 QStringLiteral("Aucun décompte en cours")}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

} // namespace

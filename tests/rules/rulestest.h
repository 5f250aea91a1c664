// What the rule tests share: the French number format pinned, whatever the
// machine's locale.
#pragma once

#include "numbers.h"
#include "printqstring.h"

#include <QString>

#include <gtest/gtest.h>

// The French thousands separator (narrow no-break space), for expected texts.
#define NB "\u202F"

namespace zel::test {

class FrenchFormat : public ::testing::Test {
protected:
    void SetUp() override { NumberFormat::setUser(NumberFormat::french()); }
    void TearDown() override { NumberFormat::setUser(NumberFormat::french()); }
};

} // namespace zel::test

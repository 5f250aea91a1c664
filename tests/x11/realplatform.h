// The fake platform, with the real window layering and the real screen, and
// the fixture of the tests that show the program's windows on the X server:
// the sample parameter file read into the tables.
#pragma once

#include "bzel.h"
#include "forwardingplatform.h"
#include "zeltest.h"

namespace zel::x11 {

class RealLayering final : public test::ForwardingPlatform {
public:
    using ForwardingPlatform::ForwardingPlatform;
    void setOnTop(QWidget* w, bool top) override { qtPlatform().setOnTop(w, top); }
    QRect screenTwips(const QWidget* w) override { return qtPlatform().screenTwips(w); }
    QList<QRect> screenAreasTwips() override { return qtPlatform().screenAreasTwips(); }
};

class RealXTest : public test::ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        installPlatform(&layering);
        writeParam(sampleParam());
        ASSERT_TRUE(bZel::ReadParam());
    }

    RealLayering layering{fake};
};

} // namespace zel::x11

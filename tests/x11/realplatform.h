// The fake platform, with the real window layering and the real screen.
#pragma once

#include "forwardingplatform.h"

namespace zel::x11 {

class RealLayering final : public test::ForwardingPlatform {
public:
    using ForwardingPlatform::ForwardingPlatform;
    void setOnTop(QWidget* w, bool top) override { qtPlatform().setOnTop(w, top); }
    QRect screenTwips(const QWidget* w) override { return qtPlatform().screenTwips(w); }
};

} // namespace zel::x11

// The always-on-top option as each of the three windows that keep one reads
// it when it opens: on top when its own cell is not 0, whatever the others say.
#include "FAttaque.h"
#include "FConstruction.h"
#include "FTransport.h"
#include "bzel.h"
#include "zeltest.h"

#include <memory>
#include <optional>
#include <string>

using namespace zel;
using namespace zel::test;

namespace {

struct WindowCase {
    Ligne row;
    QWidget* (*make)();
};

const WindowCase kWindows[] = {
    {Ligne::FConstruction, []() -> QWidget* { return new FConstruction; }},
    {Ligne::FAttaque, []() -> QWidget* { return new FAttaque; }},
    {Ligne::FTransport, []() -> QWidget* { return new FTransport; }},
};

const Ligne kRows[] = {Ligne::FConstruction, Ligne::FAttaque, Ligne::FTransport};

QString nameOf(Ligne row) {
    return nom(windowOf(row));
}

class OnTop : public ZelTest {
protected:
    // Opens the window with this value in its cell (none: the cell left
    // empty) and every other window's cell set to `others`; returns the
    // layering calls it made.
    std::vector<OnTopCall> open(const WindowCase& w, std::optional<double> value, double others) {
        for (Ligne row : kRows)
            bZel::Fenetres(row, Colonne::ToujoursVisible) = others;
        if (value)
            bZel::Fenetres(w.row, Colonne::ToujoursVisible) = *value;
        else
            bZel::Fenetres(w.row, Colonne::ToujoursVisible).clear();
        fake.onTop.clear();
        std::unique_ptr<QWidget> window(w.make());
        return fake.onTop;
    }
};

TEST_F(OnTop, EachWindowOpensOnTopWhenItsOwnCellIsNotZero) {
    struct Value {
        std::optional<double> value;
        bool onTop;
    };
    const Value values[] = {
        {std::nullopt, false}, {0.0, false}, {1.0, true}, {2.0, true}, {-1.0, true}, {0.5, true},
    };
    for (const WindowCase& w : kWindows) {
        const std::string name = nameOf(w.row).toStdString();
        for (const Value& v : values) {
            for (double others : {0.0, 1.0}) {
                const auto calls = open(w, v.value, others);
                const std::string what = name + " with " +
                                         (v.value ? std::to_string(*v.value) : "no value") +
                                         ", the others " + std::to_string(others);
                if (!v.onTop) {
                    EXPECT_TRUE(calls.empty()) << what;
                    continue;
                }
                ASSERT_EQ(calls.size(), 1u) << what;
                EXPECT_EQ(calls[0].window, nameOf(w.row)) << what;
                EXPECT_TRUE(calls[0].topmost) << what;
            }
        }
    }
}

} // namespace

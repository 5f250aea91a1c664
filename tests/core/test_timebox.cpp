// A text box draws its background and frame from a copy the style drew once
// for its size, state and palette: what the player sees stays what the style
// itself draws, through every colour a countdown gives its box, with the
// focus, the cursor and a selection.
#include "look.h"
#include "textbox.h"
#include "timetext.h"
#include "zeltest.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace zel;
using namespace zel::test;

namespace {

class TimeBox : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        QApplication::setCursorFlashTime(0); // a cursor that does not blink
        window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QHBoxLayout(window);
        box = new TextBox(window);
        plain = new QLineEdit(window);
        for (QLineEdit* e : {static_cast<QLineEdit*>(box), plain}) {
            e->setFont(verdana(8.25));
            e->setAlignment(Qt::AlignCenter);
            e->setFixedSize(57, 17);
            setTextColor(e, colours::darkBlue);
            layout->addWidget(e);
        }
        window->show();
        // Active, its first box given the focus, before any case.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override {
        window->close();
        QApplication::setCursorFlashTime(1000);
        ZelTest::TearDown();
    }

    // The largest difference of a colour channel between the two drawings.
    static int difference(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return 256;
        int most = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q))});
            }
        return most;
    }

    QWidget* window = nullptr;
    TextBox* box = nullptr;
    QLineEdit* plain = nullptr;
};

TEST_F(TimeBox, IsDrawnAsTheStyleDrawsAPlainBoxInEveryStateItPassesThrough) {
    struct Case {
        const char* name;
        QColor colour;
        const char* text;
        bool focus;
        int selStart, selLength;
    };
    // In this order: each state after the one before, as a countdown's box
    // goes from one to the next; a copy kept for the wrong state shows.
    const Case cases[] = {
        {"idle, empty", colours::white, "", false, 0, 0},
        {"typed into", colours::white, "1:00:00", true, 7, 0},
        {"running", colours::lightOrange, "0:59:59", false, 0, 0},
        {"running, a second later", colours::lightOrange, "0:59:58", false, 0, 0},
        {"ended", colours::red, "0:00:00", false, 0, 0},
        {"clicked: idle again, its text selected", colours::white, "0:00:00", true, 0, 7},
        {"running again", colours::lightOrange, "0:10:00", false, 0, 0},
    };
    for (const Case& c : cases) {
        for (QLineEdit* e : {static_cast<QLineEdit*>(box), plain}) {
            setBackground(e, c.colour);
            e->setText(QString::fromLatin1(c.text));
        }
        QImage drawn[2];
        for (int k = 0; k < 2; ++k) {
            QLineEdit* e = k == 0 ? static_cast<QLineEdit*>(box) : plain;
            if (c.focus) {
                window->activateWindow();
                e->setFocus();
            } else {
                e->clearFocus();
            }
            e->setSelection(c.selStart, c.selLength);
            QCoreApplication::processEvents();
            drawn[k] = e->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        // Smoothed edges copied onto the box's background may round by one.
        EXPECT_LE(difference(drawn[0], drawn[1]), 1) << c.name;
    }
}

// The strip's boxes lay their times out without shaping: every time a box
// can show looks exactly as it does laid out the ordinary way.
TEST_F(TimeBox, TheTimeFontDrawsEveryTimeAsTheOrdinaryLayoutDoes) {
    box->setFont(timeFont(verdana(8.25)));
    plain->setFont(verdana(8.25));
    ASSERT_TRUE(box->font().styleStrategy() & QFont::PreferNoShaping);
    box->clearFocus();
    plain->clearFocus();
    int differ = 0;
    QString first;
    for (int s = 0; s < 24 * 3600; s += 37) {
        const QString t = EcritTemps(s);
        box->setText(t);
        plain->setText(t);
        if (difference(box->grab().toImage().convertToFormat(QImage::Format_RGB32),
                       plain->grab().toImage().convertToFormat(QImage::Format_RGB32)) > 1 &&
            differ++ == 0)
            first = t;
    }
    EXPECT_EQ(differ, 0) << "first at " << first.toStdString();
}

} // namespace

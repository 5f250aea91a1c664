// The main window's frame and title strip: the layout, the look, dragging by
// the strip, the launcher images and the ways the window closes.
#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "forms.h"
#include "forwardingplatform.h"
#include "look.h"
#include "secondtimer.h"
#include "textbox.h"
#include "twips.h"
#include "zeltest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace zel;
using namespace zel::test;

namespace {

class Frame : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        writeParam(sampleParam());
        ASSERT_TRUE(bZel::ReadParam());
        original = readParam();
    }

    FConstruction* open() {
        auto* w = new FConstruction;
        w->show();
        return w;
    }

    // A press on the strip, moves to the given points of the strip (as the
    // pointer would be seen at that moment), and the release.
    static void drag(FConstruction* w, Qt::MouseButton button, QPoint from,
                     std::initializer_list<QPoint> moves) {
        QTest::mousePress(w->LTitre, button, {}, from);
        QPoint last = from;
        for (QPoint p : moves)
            QTest::mouseMove(w->LTitre, last = p);
        QTest::mouseRelease(w->LTitre, button, {}, last);
    }

    static void deleteClosed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The third line of the parameter file.
    QByteArray windowsLine() const { return readParam().split('\n').value(2).trimmed(); }

    QByteArray original;
};

TEST_F(Frame, EveryControlStandsAtItsPlaceInTwips) {
    struct Place {
        const char* name;
        int left, top, width, height;
    };
    // clang-format off
    const Place places[] = {
        {"LTitre",       0,    0, 2625, 270},
        {"IAttaque",    30,   15,  240, 240}, {"IOr(0)",     360,   15, 240, 240},
        {"IOr(1)",      60, 1680,  240, 240}, {"IOr(2)",     300, 1680, 240, 240},
        {"ILibre(0)",  660,   15,  240, 240}, {"ILibre(1)", 1380, 1680, 240, 240},
        {"ILibre(2)", 1680, 1680,  240, 240}, {"ITransport",1740,   15, 240, 240},
        {"IParam",    2070,   30,  240, 240}, {"IFermer",   2340,   15, 240, 240},
        {"LVille(0)",   60,  330,  255, 195}, {"LVille(3)",   60, 1230, 255, 195},
        {"zL(0)",      360,  330,  195, 195}, {"zL(3)",      360,  630, 195, 195},
        {"zL(6)",      360,  930,  195, 195}, {"zL(10)",     360, 1230, 195, 195},
        {"zL(1)",     1530,  330,  195, 195}, {"zL(2)",     1530,  630, 195, 195},
        {"zL(5)",     1530,  930,  195, 195}, {"zL(9)",     1530, 1230, 195, 195},
        {"T(0)",       540,  300,  855, 255}, {"T(1)",      1680,  300, 855, 255},
        {"T(6)",       540, 1200,  855, 255}, {"T(7)",      1680, 1200, 855, 255},
    };
    // clang-format on
    FConstruction w;
    for (const auto& p : places) {
        auto* control = w.findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->geometry(), twipsRect(p.left, p.top, p.width, p.height)) << p.name;
    }
    // The title sizes itself to its text from its Left and Top, on the strip.
    const QLabel* titre = w.zL[4];
    EXPECT_EQ(titre->objectName(), QStringLiteral("zL(4)"));
    EXPECT_EQ(titre->text(), QStringLiteral("ZEL"));
    EXPECT_EQ(titre->pos(), twipsRect(1095, 15, 0, 0).topLeft());
    EXPECT_GE(titre->width(), titre->fontMetrics().horizontalAdvance(titre->text()));
    EXPECT_LE(titre->geometry().bottom(), w.LTitre->geometry().bottom());
    EXPECT_LT(titre->geometry().right(), w.ITransport->x());
    EXPECT_EQ(textColor(titre), QColor(Qt::black));
    EXPECT_FALSE(titre->autoFillBackground());
    // The picture holders lie below the visible area, and are hidden.
    for (auto* holder : {w.IOr[1], w.IOr[2], w.ILibre[1], w.ILibre[2]}) {
        EXPECT_FALSE(holder->isVisibleTo(&w)) << holder->objectName().toStdString();
        EXPECT_GE(holder->y(), w.height());
    }
}

TEST_F(Frame, TheImagesCarryTheirPicturesTipsAndTheHand) {
    struct Case {
        const char* name;
        const char* picture;
        const char* tip;
    };
    const Case cases[] = {
        {"IAttaque", "attaque", "Fenêtre d'attaque"},
        {"IOr(0)", "or", "Démarrer/Arrêter le chronomètre pour la récolte d'or (15mn)"},
        {"ILibre(0)", "libre", "Décompte libre"},
        {"ITransport", "transport", "Fenêtre de transport"},
        {"IParam", "param", "Paramètres"},
        {"IFermer", "fermer", "Fermer"},
        {"LTitre", "titre", ""},
    };
    FConstruction w;
    w.show();
    for (const auto& c : cases) {
        auto* image = w.findChild<Image*>(QString::fromLatin1(c.name));
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->picture(),
                  QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(c.picture)))
            << c.name;
        EXPECT_EQ(image->toolTip(), QString::fromUtf8(c.tip)) << c.name;
        EXPECT_TRUE(image->isVisible()) << c.name;
        EXPECT_EQ(image->cursor().shape(), Qt::BitmapCursor) << c.name;
        EXPECT_EQ(image->cursor().pixmap().deviceIndependentSize(), QSizeF(32, 32)) << c.name;
        EXPECT_EQ(image->cursor().hotSpot(), QPoint(10, 1)) << c.name;
    }
    EXPECT_NE(w.T[0]->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(Frame, AFramelessWhiteWindowWithDarkBlueVerdana) {
    FConstruction w;
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(w.isWindow());
    EXPECT_EQ(w.minimumSize(), w.maximumSize()); // the player cannot resize it
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_FALSE(w.windowIcon().pixmap(16, 16).isNull());
    for (QSize size : {QSize(16, 16), QSize(32, 32), QSize(64, 64)}) // sharp on high-DPI screens
        EXPECT_TRUE(w.windowIcon().availableSizes().contains(size)) << size.width();
    EXPECT_EQ(background(&w), colours::white);
    EXPECT_EQ(textColor(&w), colours::darkBlue);
    EXPECT_DOUBLE_EQ(w.font().pointSizeF(), 9.0);
    const QString family = QFontInfo(w.font()).family();
    EXPECT_TRUE(family == u"Verdana" || family == u"DejaVu Sans") << family.toStdString();
    // The text boxes are the only controls that take the keyboard focus.
    for (QWidget* child : w.findChildren<QWidget*>()) {
        const bool box = qobject_cast<TextBox*>(child) != nullptr;
        if (!box) {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
        }
    }
}

TEST_F(Frame, TheStripLiesBehindItsButtonsAndTakesTheMouseUnderTheTitle) {
    FConstruction w;
    const auto centre = [](QWidget* c) { return c->geometry().center(); };
    EXPECT_EQ(w.childAt(centre(w.IAttaque)), w.IAttaque);
    EXPECT_EQ(w.childAt(centre(w.IFermer)), w.IFermer);
    EXPECT_EQ(w.childAt(centre(w.zL[4])), w.LTitre);
    EXPECT_EQ(w.childAt(QPoint(21, 8)), w.LTitre);                        // between two buttons
    EXPECT_EQ(w.childAt(QPoint(w.width() - 2, w.height() - 2)), nullptr); // the window itself
}

// What the window shows: its border, the strip's gradient, the pictures.
TEST_F(Frame, TheWindowDrawsItsBorderStripAndPictures) {
    auto* w = open();
    const QImage shot = w->grab().toImage();
    ASSERT_EQ(shot.size() / shot.devicePixelRatio(), w->size());
    const auto at = [&](int x, int y) { return shot.pixelColor(x, y); };
    const int right = shot.width() - 1, bottom = shot.height() - 1;
    // A thin dark border on every side, white just inside it.
    for (QPoint p : {QPoint(0, 60), QPoint(right, 60), QPoint(80, 0), QPoint(80, bottom)})
        EXPECT_LT(at(p.x(), p.y()).lightness(), 100) << p.x() << "," << p.y();
    EXPECT_EQ(at(2, bottom - 2), colours::white);
    // The strip runs from beige on the left to gold on the right.
    const QColor beige = at(2, 10), gold = at(right - 2, 2);
    EXPECT_GT(beige.blue(), 150);
    EXPECT_LT(gold.blue(), 60);
    EXPECT_GT(gold.red(), 180);
    // The gold coin is drawn in the middle of its image.
    const QColor coin = at(w->IOr[0]->geometry().center().x(), w->IOr[0]->geometry().center().y());
    EXPECT_GT(coin.red(), 200);
    EXPECT_GT(coin.green(), 150);
    EXPECT_LT(coin.blue(), 100);
    // The close image is red.
    const QColor close = at(w->IFermer->x() + 2, w->IFermer->y() + 8);
    EXPECT_GT(close.red(), 180);
    EXPECT_LT(close.green(), 80);
}

TEST_F(Frame, DraggingTheStripWithAnyButtonMovesTheWindow) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        auto* w = open();
        const QPoint start = w->pos();
        drag(w, button, {20, 5}, {{50, 25}});
        EXPECT_EQ(w->pos(), start + QPoint(30, 20)) << button;
        EXPECT_FALSE(w->Deplacement);
        delete w;
    }
}

TEST_F(Frame, ThePointerKeepsTheSpotOfTheStripItGrabbed) {
    auto* w = open();
    const QPoint start = w->pos();
    QTest::mousePress(w->LTitre, Qt::LeftButton, {}, {20, 5});
    EXPECT_TRUE(w->Deplacement);
    EXPECT_EQ(w->XClic, 300.0f); // twips
    EXPECT_EQ(w->YClic, 75.0f);
    QTest::mouseMove(w->LTitre, {25, 9});
    EXPECT_EQ(w->pos(), start + QPoint(5, 4));
    // The pointer goes 3 pixels further; the strip has moved with the window.
    QTest::mouseMove(w->LTitre, {23, 8});
    EXPECT_EQ(w->pos(), start + QPoint(8, 7));
    QTest::mouseRelease(w->LTitre, Qt::LeftButton, {}, {20, 5});
    EXPECT_FALSE(w->Deplacement);
    w->Ltitre_MouseMove(Qt::NoButton, {}, 900, 900); // no button down: nothing
    EXPECT_EQ(w->pos(), start + QPoint(8, 7));
}

TEST_F(Frame, TheWindowCanBeDraggedOffTheScreen) {
    auto* w = open();
    drag(w, Qt::LeftButton, {10, 5}, {{-3000, -2000}});
    EXPECT_EQ(w->pos(), QPoint(16275 / 15 - 3010, 300 / 15 - 2005));
    w->IFermer_Click();
    EXPECT_TRUE(windowsLine().startsWith("-28875:-29775:1:1:1|")) << windowsLine().toStdString();
    bZel::Fenetres.clear();
    ASSERT_TRUE(bZel::ReadParam());
    // The next start brings it back onto the screen, and closing it there
    // without a move keeps the file as it is.
    FConstruction again;
    EXPECT_EQ(again.pos(), QPoint(0, 0));
    const QByteArray saved = readParam();
    again.IFermer_Click();
    EXPECT_EQ(readParam(), saved);
}

// A window system that places windows itself (Wayland): the window is not
// moved to its stored place, the drag is the window system's, and nothing is
// saved, whatever the window's place seems to be.
TEST_F(Frame, WhereTheWindowSystemPlacesWindowsItNeitherMovesNorSavesThem) {
    fake.places = false;
    auto* w = open();
    EXPECT_EQ(w->pos(), twipsRect(19530, 1770, 0, 0).topLeft()); // as designed, not moved
    drag(w, Qt::LeftButton, {20, 5}, {{60, 40}});
    EXPECT_EQ(fake.systemMoves, QStringList{QStringLiteral("FConstruction")});
    EXPECT_FALSE(w->Deplacement);
    EXPECT_EQ(w->pos(), twipsRect(19530, 1770, 0, 0).topLeft());
    w->move(5, 6); // where a window system might say it is
    w->IFermer_Click();
    EXPECT_EQ(fake.endings, std::vector<int>{0});
    EXPECT_EQ(readParam(), original);
    EXPECT_EQ(bZel::Fenetres(Ligne::FConstruction, Colonne::Left).number(), 16275);
    deleteClosed();
}

TEST_F(Frame, ADragThatEndsWhereItStartedWritesNothing) {
    auto* w = open();
    const QPoint start = w->pos();
    drag(w, Qt::LeftButton, {20, 5}, {}); // pressed and released
    EXPECT_EQ(w->pos(), start);
    drag(w, Qt::LeftButton, {20, 5}, {{60, 30}, {20, 5}}); // there and back
    EXPECT_EQ(w->pos(), start + QPoint(40, 25));           // the strip moved under the pointer
    drag(w, Qt::LeftButton, {20, 5}, {{-20, -20}});
    EXPECT_EQ(w->pos(), start);
    QPointer<FConstruction> alive = w;
    QTest::mouseClick(w->IFermer, Qt::LeftButton);
    EXPECT_EQ(readParam(), original);
    EXPECT_EQ(fake.endings, std::vector<int>{0});
    deleteClosed();
    EXPECT_TRUE(alive.isNull()); // closed and destroyed
}

TEST_F(Frame, ClosingByAnyOtherMeansSavesNothing) {
    auto* w = open();
    drag(w, Qt::LeftButton, {20, 5}, {{50, 25}});
    w->close(); // the desktop's close command, a key, a logging off
    EXPECT_EQ(readParam(), original);
    EXPECT_EQ(bZel::Fenetres(Ligne::FConstruction, Colonne::Left).number(), 16275);
    EXPECT_EQ(bZel::Fenetres(Ligne::FConstruction, Colonne::Top).number(), 300);
    EXPECT_EQ(fake.endings, std::vector<int>{0});
}

TEST_F(Frame, RunningCountdownsStopSilentlyWhenTheWindowCloses) {
    addSound(QStringLiteral("fc1"));
    addSound(QStringLiteral("FinOr"));
    auto* w = open();
    w->T[0]->setText(QStringLiteral("0:00:01"));
    QTest::keyClick(w->T[0], Qt::Key_Return);
    w->IOr_Click(0);
    fake.answer(QStringLiteral("0:01"));
    w->ILibre_Click(0);
    w->close();
    // Still there until the deferred deletion: nothing runs any more.
    EXPECT_FALSE(w->Timer1[0]->isActive());
    EXPECT_FALSE(w->TimerOr->isActive());
    EXPECT_FALSE(w->TimerLibre->isActive());
    deleteClosed();
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Frame, AFailedWriteOnClosingIsReportedAndStopsWithAFailure) {
    // A file the player made read-only is not replaced.
    ASSERT_TRUE(
        QFile::setPermissions(paramPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    auto* w = open();
    drag(w, Qt::LeftButton, {20, 5}, {{50, 25}});
    QTest::mouseClick(w->IFermer, Qt::LeftButton);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(fake.messages[0].text.contains(QStringLiteral("Impossible d'enregistrer")));
    EXPECT_EQ(readParam(), original);
    // The failure comes first; the platform keeps its status (see the Qt one).
    EXPECT_EQ(fake.endings, (std::vector<int>{1, 0}));
}

// A stand-in for the windows the launcher opens: it saves its own place in
// its closing step, as the attack and transport windows do.
class Enfant : public QWidget {
public:
    Enfant(Fenetre fenetre, Ligne row) : row_(row) {
        setObjectName(nom(fenetre));
        setAttribute(Qt::WA_DeleteOnClose);
        resize(200, 100);
        const bZel::Place place = bZel::PlaceFenetre(this, row);
        ouverture_ = place;
        ++created;
    }
    static inline int created = 0;
    static inline int closingSteps = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closingSteps;
        bZel::SauvePlace(this, row_, ouverture_);
        event->accept();
    }

private:
    Ligne row_;
    bZel::Place ouverture_;
};

class Launcher : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        Enfant::created = Enfant::closingSteps = 0;
        for (Fenetre f : {Fenetre::FAttaque, Fenetre::FTransport, Fenetre::FParam}) {
            const Ligne row = f == Fenetre::FTransport ? Ligne::FTransport : Ligne::FAttaque;
            forms::define(f, [f, row] { return new Enfant(f, row); });
        }
    }
};

TEST_F(Launcher, EachImageOpensItsOneWindowAndTheNextShowingStartsAfresh) {
    auto* w = open();
    const std::pair<Image*, Fenetre> cases[] = {{w->IAttaque, Fenetre::FAttaque},
                                                {w->ITransport, Fenetre::FTransport},
                                                {w->IParam, Fenetre::FParam}};
    int created = 0;
    for (auto [image, n] : cases) {
        const std::string name = nom(n).toStdString();
        QTest::mouseClick(image, Qt::LeftButton);
        QTest::mouseClick(image, Qt::LeftButton);
        EXPECT_EQ(Enfant::created, ++created) << name; // two clicks, one window
        QPointer<QWidget> shown = forms::find(n);
        ASSERT_FALSE(shown.isNull()) << name;
        EXPECT_TRUE(shown->isVisible()) << name;
        EXPECT_TRUE(shown->isWindow()) << name;
        EXPECT_EQ(shown->parentWidget(), nullptr) << name; // no owner
        EXPECT_FALSE(shown->isModal()) << name;

        shown->close();
        deleteClosed();
        EXPECT_TRUE(shown.isNull()) << name; // destroyed on closing
        EXPECT_EQ(forms::find(n), nullptr) << name;
        QTest::mouseClick(image, Qt::LeftButton);
        EXPECT_EQ(Enfant::created, ++created) << name; // a new one
        EXPECT_NE(forms::find(n), nullptr) << name;
    }
    EXPECT_TRUE(w->isVisible()); // the main window stays as it was
    EXPECT_TRUE(fake.endings.empty());
}

TEST_F(Launcher, AWindowNotYetDefinedOpensNothing) {
    forms::reset();
    auto* w = open();
    QTest::mouseClick(w->IAttaque, Qt::LeftButton);
    EXPECT_EQ(Enfant::created, 0);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Launcher, ClosingTheMainWindowLeavesAMovedChildsPlaceUnchanged) {
    auto* w = open();
    QTest::mouseClick(w->IAttaque, Qt::LeftButton);
    QWidget* attaque = forms::find(Fenetre::FAttaque);
    ASSERT_NE(attaque, nullptr);
    attaque->move(attaque->pos() + QPoint(100, 80));
    QTest::mouseClick(w->IFermer, Qt::LeftButton);
    EXPECT_EQ(Enfant::closingSteps, 0);
    EXPECT_EQ(readParam(), original);
    EXPECT_EQ(bZel::Fenetres(Ligne::FAttaque, Colonne::Left).number(), 13380);
    EXPECT_EQ(bZel::Fenetres(Ligne::FAttaque, Colonne::Top).number(), 300);
    EXPECT_EQ(fake.endings, std::vector<int>{0});
}

// The fake platform, except that ending the program ends the event loop for
// real, as the Qt platform does.
class EndingPlatform final : public ForwardingPlatform {
public:
    using ForwardingPlatform::ForwardingPlatform;
    void endProgram(int status) override {
        ForwardingPlatform::endProgram(status);
        qtPlatform().endProgram(status);
    }
};

TEST_F(Launcher, TheProgramEndsWithoutTheOtherWindowsClosingSteps) {
    EndingPlatform ending(fake);
    installPlatform(&ending);
    QPointer<QWidget> attaque, transport;
    QTimer::singleShot(0, qApp, [&] {
        auto* w = open();
        QTest::mouseClick(w->IAttaque, Qt::LeftButton);
        QTest::mouseClick(w->ITransport, Qt::LeftButton);
        attaque = forms::find(Fenetre::FAttaque);
        transport = forms::find(Fenetre::FTransport);
        attaque->move(attaque->pos() + QPoint(100, 80));
        transport->move(transport->pos() + QPoint(-40, 10));
        drag(w, Qt::LeftButton, {20, 5}, {{50, 25}});
        QTest::mouseClick(w->IFermer, Qt::LeftButton);
    });
    // A guard only: the program ends long before.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(20000);
    const int status = QCoreApplication::exec();
    installPlatform(&fake);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(Enfant::closingSteps, 0);
    ASSERT_FALSE(attaque.isNull()); // left to be destroyed with the program
    ASSERT_FALSE(transport.isNull());
    // Only the main window's own new place was written.
    EXPECT_EQ(windowsLine(), QByteArray("16725:600:1:1:1|13380:300:0:1:1|9030:300:0:1000:0"));
}

} // namespace

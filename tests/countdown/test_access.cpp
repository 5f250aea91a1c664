// The strip's image buttons as screen readers and automation see them,
// through Qt's accessibility interface: a push button, a short name, the
// tooltip as description, kept in step with it, and a press action.
#include "FConstruction.h"
#include "Image.h"
#include "countdowntest.h"
#include "secondtimer.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTimer>

using namespace zel;
using namespace zel::test;

namespace {

class Access : public CountdownTest {
protected:
    void SetUp() override {
        CountdownTest::SetUp();
        w = new FConstruction;
        w->show();
    }
    static QAccessibleInterface* of(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget);
    }

    FConstruction* w = nullptr;
};

TEST_F(Access, EachImageButtonIsAPushButtonNamedShortlyAndDescribedByItsTooltip) {
    const struct {
        Image* image;
        const char* name;
        const char* description;
    } buttons[] = {
        {w->IAttaque, "Attaque", "Fenêtre d'attaque"},
        {w->IOr[0], "Chronomètre d'or",
         "Démarrer/Arrêter le chronomètre pour la récolte d'or (15mn)"},
        {w->ILibre[0], "Décompte libre", "Décompte libre"},
        {w->ITransport, "Transport", "Fenêtre de transport"},
        {w->IParam, "Paramètres", "Paramètres"},
        {w->IFermer, "Fermer", "Fermer"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        QAccessibleInterface* button = of(b.image);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf8(b.name));
        EXPECT_EQ(button->text(QAccessible::Description), QString::fromUtf8(b.description));
        EXPECT_FALSE(button->state().invisible);
        ASSERT_NE(button->actionInterface(), nullptr);
        EXPECT_EQ(button->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
        // Reached from the window, as a screen reader walks it.
        EXPECT_GE(of(w)->indexOfChild(button), 0);
    }
    // The title strip and the hidden picture holders are no buttons.
    for (Image* picture : {w->LTitre, w->IOr[1], w->ILibre[2]}) {
        QAccessibleInterface* image = of(picture);
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->role(), QAccessible::Button) << picture->objectName().toStdString();
        EXPECT_TRUE(image->actionInterface()->actionNames().isEmpty());
    }
}

// An assistive tool is also told of each change (DescriptionChanged); Qt
// passes such events on only with a screen reader attached, which a headless
// test does not have.
TEST_F(Access, TheRunningStopwatchsTimeIsItsDescription) {
    QAccessibleInterface* gold = of(w->IOr[0]);
    // Pressed through the interface, as automation does.
    gold->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(w->TimerOr->isActive());
    EXPECT_EQ(gold->text(QAccessible::Description), QStringLiteral("0:15:00"));

    fake.pass(1000); // a second later
    w->TimerOr_Timer();
    EXPECT_NE(gold->text(QAccessible::Description), QStringLiteral("0:15:00"));
    EXPECT_EQ(gold->text(QAccessible::Description), w->IOr[0]->toolTip());

    gold->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(w->TimerOr->isActive());
    EXPECT_EQ(gold->text(QAccessible::Description),
              QStringLiteral("Démarrer/Arrêter le chronomètre pour la récolte d'or (15mn)"));
}

} // namespace

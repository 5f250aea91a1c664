#include "transportfixture.h"

#include "bzel.h"
#include "textbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace zel::test {

void Transport::SetUp() {
    ZelTest::SetUp();
    bZel::Fenetres(Ligne::FTransport, Colonne::Left) = 9030.0;
    bZel::Fenetres(Ligne::FTransport, Colonne::Top) = 300.0;
    bZel::Fenetres(Ligne::FTransport, Colonne::CapaciteWagon) = 1000.0;
}

FTransport* Transport::open() {
    auto* w = new FTransport;
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
}

void Transport::type(TextBox* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(box, char(c.unicode()));
        else // a key that types a character beyond ASCII (the narrow no-break space)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Transport::enter(TextBox* box) {
    QTest::keyClick(box, Qt::Key_Return);
}

void Transport::choose(FTransport* w, int unit) {
    QTest::mouseClick(w->LU, Qt::LeftButton);
    QAbstractItemView* view = w->LU->view();
    ASSERT_TRUE(view->isVisible()) << "the unit list did not open";
    // The open list takes the item under the arrow keys, and Enter chooses it.
    // (A second click so soon after the one that opened it counts as part of
    // a double click and is ignored.)
    view->setCurrentIndex(view->model()->index(unit, 0));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_FALSE(view->isVisible());
    ASSERT_EQ(w->LU->currentIndex(), unit);
}

void Transport::clickBox(FTransport* w, int i) {
    QCheckBox* box = w->ChR[i];
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void Transport::paste(FTransport* w, const QString& text) {
    pasteWith(w, text, Qt::Key_V, Qt::ControlModifier);
}

void Transport::pasteWith(FTransport* w, const QString& text, Qt::Key key,
                          Qt::KeyboardModifiers modifiers) {
    QApplication::clipboard()->setText(text);
    w->TCopy->setFocus();
    QTest::keyClick(w->TCopy, key, modifiers);
}

QString Transport::wagons(const FTransport* w) {
    return w->LWagons->text();
}

QString Transport::focusName() {
    const QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

} // namespace zel::test

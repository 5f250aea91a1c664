// The parameters window's fixture: the sample parameter file read into the
// tables, stand-ins for the main, attack and transport windows, and the
// mouse and keyboard gestures the grids answer to.
#pragma once

#include "FParam.h"
#include "bzel.h"
#include "forms.h"
#include "zeltest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QTest>
#include <QWidget>

namespace zel::test {

class ParamTest : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        writeParam(sampleParam());
        ASSERT_TRUE(bZel::ReadParam());
        for (Fenetre f : {Fenetre::FConstruction, Fenetre::FAttaque, Fenetre::FTransport}) {
            forms::define(f, [f] {
                auto* w = new QWidget;
                w->setObjectName(nom(f));
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->resize(200, 100);
                return w;
            });
        }
        forms::define(Fenetre::FParam, [] { return new FParam; });
    }

    // Opens the window as the main window's launcher does.
    static FParam* open() { return qobject_cast<FParam*>(forms::show(Fenetre::FParam)); }

    // Closes a window by its close box and lets its deletion happen.
    static void closeWindow(QWidget* w) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QPoint centreOf(QListWidget* list, int row) {
        return list->visualItemRect(list->item(row)).center();
    }
    static void clickRow(QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(list, row));
    }
    // A double click, preceded by its click, as the player gives it.
    static void dblClickRow(QListWidget* list, int row) {
        clickRow(list, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centreOf(list, row));
    }
    static QString cell(QListWidget* list, int row) { return list->item(row)->text(); }
    static QStringList rows(QListWidget* list) {
        QStringList out;
        for (int r = 0; r < list->count(); ++r)
            out << list->item(r)->text();
        return out;
    }
};

} // namespace zel::test

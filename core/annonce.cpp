#include "annonce.h"

#include "bzel.h"
#include "platform.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace bZel {

namespace {

// What a click on an end's notice brings forward: the box while it is open
// (the modal window on top), else the window that ended. It is marked
// urgent besides, for a window manager that keeps the focus where it is.
void MeneALaFin(QWidget* fenetre, bool boite) {
    QWidget* cible = boite ? QApplication::activeModalWidget() : nullptr;
    if (!cible && fenetre) cible = fenetre->window();
    if (!cible) return;
    if (cible->isMinimized())
        cible->showNormal();
    else
        cible->show();
    cible->raise();
    cible->activateWindow();
    zel::platform().markUrgent(cible);
}

// Takes a notice without a box off the desktop as soon as the player comes
// to the window that ended or acts on it (a click or a key there): it has
// done its work. Watches for as long as the notice stays.
class RetraitAuRetour final : public QObject {
public:
    RetraitAuRetour(QWidget* fenetre, quint32 numero)
        : QObject(fenetre), fenetre_(fenetre->window()), numero_(numero) {
        qApp->installEventFilter(this);
        QTimer::singleShot(kNoticeSansBoiteMs, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override {
        if (numero_ == 0) return false;
        bool retour = false;
        switch (event->type()) {
        case QEvent::WindowActivate:
            retour = objet == fenetre_;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            if (const auto* widget = qobject_cast<const QWidget*>(objet))
                retour = widget->window() == fenetre_;
            break;
        default:
            break;
        }
        if (retour) {
            zel::platform().withdraw(std::exchange(numero_, 0));
            deleteLater();
        }
        return false;
    }

private:
    QWidget* fenetre_;
    quint32 numero_;
};

} // namespace

void AnnonceFin(QWidget* fenetre, const QString& texte, bool notice, bool boite,
                const std::function<void()>& avant) {
    zel::Platform& p = zel::platform();
    // The box is asked for first: the cue and the save come while the window
    // system maps it.
    if (boite) p.messageBoxShow(texte, zel::MsgIcon::None, kTitre);
    if (avant) avant();
    p.markUrgent(fenetre);
    const quint32 numero = notice ? p.notify(kTitre, texte, boite ? 0 : kNoticeSansBoiteMs,
                                             [fenetre = QPointer<QWidget>(fenetre), boite] {
                                                 MeneALaFin(fenetre, boite);
                                             })
                                  : 0;
    if (!boite) {
        if (numero != 0 && fenetre) new RetraitAuRetour(fenetre, numero);
        return;
    }
    MsgBox(texte);
    p.withdraw(numero);
}

} // namespace bZel

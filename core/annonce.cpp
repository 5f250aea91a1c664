#include "annonce.h"

#include "bzel.h"
#include "platform.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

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
    if (!boite) return;
    MsgBox(texte);
    p.withdraw(numero);
}

} // namespace bZel

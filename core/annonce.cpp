#include "annonce.h"

#include "bzel.h"
#include "platform.h"

namespace bZel {

void AnnonceFin(QWidget* fenetre, const QString& texte, bool notice, bool boite) {
    zel::Platform& p = zel::platform();
    p.markUrgent(fenetre);
    const quint32 numero = notice ? p.notify(kTitre, texte) : 0;
    if (!boite) return;
    MsgBox(texte);
    p.withdraw(numero);
}

void MontreFin(const QString& texte) {
    zel::platform().messageBoxShow(texte, zel::MsgIcon::None, kTitre);
}

} // namespace bZel

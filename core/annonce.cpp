#include "annonce.h"

#include "bzel.h"
#include "platform.h"

namespace bZel {

void AnnonceFin(QWidget* fenetre, const QString& texte, bool notice, bool boite,
                const std::function<void()>& avant) {
    zel::Platform& p = zel::platform();
    // The box is asked for first: the cue and the save come while the window
    // system maps it.
    if (boite) p.messageBoxShow(texte, zel::MsgIcon::None, kTitre);
    if (avant) avant();
    p.markUrgent(fenetre);
    const quint32 numero = notice ? p.notify(kTitre, texte) : 0;
    if (!boite) return;
    MsgBox(texte);
    p.withdraw(numero);
}

} // namespace bZel

// What an end shows the player beside its cue: the urgent mark on its
// window, a desktop notice and the modal box, each as the window's options
// say.
#pragma once

#include <QString>

class QWidget;

namespace bZel {

// Marks the window urgent; with `notice`, puts the text on the desktop as a
// notice titled like the box; with `boite`, shows it in the modal box, and
// once the player has closed the box withdraws the notice. Returns when the
// box is closed; never waits for the desktop.
void AnnonceFin(QWidget* fenetre, const QString& texte, bool notice, bool boite);

// Puts the end's box with this text on the screen at once, before its cue and
// its save; AnnonceFin with the same text then waits on it for the player.
void MontreFin(const QString& texte);

} // namespace bZel

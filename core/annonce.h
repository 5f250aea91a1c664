// What an end shows the player beside its cue: the urgent mark on its
// window, a desktop notice and the modal box, each as the window's options
// say.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace bZel {

// An end, in its order: with `boite`, the modal box with the text is put on
// the screen at once; then `avant` runs (the cue, the save of the kept
// countdowns); then the window is marked urgent and, with `notice`, the text
// goes on the desktop as a notice titled like the box; then the box waits
// for the player, and once it is closed the notice is withdrawn. Returns
// when the box is closed; never waits for the desktop.
void AnnonceFin(QWidget* fenetre, const QString& texte, bool notice, bool boite,
                const std::function<void()>& avant = {});

} // namespace bZel

// What an end shows the player beside its cue: the urgent mark on its
// window, a desktop notice and the modal box, each as the window's options
// say.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace bZel {

// How long a notice without a box stays on the desktop, in milliseconds:
// nothing else takes it off.
inline constexpr int kNoticeSansBoiteMs = 10'000;

// An end, in its order: with `boite`, the modal box with the text is put on
// the screen at once; then `avant` runs (the cue, the save of the kept
// countdowns); then the window is marked urgent and, with `notice`, the text
// goes on the desktop as a notice titled like the box; then the box waits
// for the player, and once it is closed the notice is withdrawn. Without a
// box the notice is an ordinary one, gone after kNoticeSansBoiteMs or as
// soon as the player comes to the window or acts on it; beside a box it is
// critical and stays as long as the box. A click on the notice
// brings the box forward, or the window when there is none. Returns when
// the box is closed; never waits for the desktop.
void AnnonceFin(QWidget* fenetre, const QString& texte, bool notice, bool boite,
                const std::function<void()>& avant = {});

} // namespace bZel

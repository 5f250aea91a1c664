// The code module bZel: the settings tables every window reads in place, the
// parameter file, sound cues, layering and the program's start.
#pragma once

#include "cell.h"
#include "numbers.h"
#include "paramfile.h"
#include "platform.h"
#include "timetext.h"

#include <QString>

class QWidget;

namespace bZel {

using zel::Cell;
using zel::Colonne;
using zel::Fenetre;
using zel::Ligne;
using zel::UnitesColumn;
using zel::VillesColumn;

// The three tables, their rows, columns and spare rows named in names.h.
// Villes: a row for each city (0 to kCities - 1), columns X, Y (texts, "-"
// hides the city).
extern zel::VillesGrid Villes;
// Unites: a row for each unit kind (0 to kUnitKinds - 1), columns initial
// time, constant time, army flag ("oui" or " ").
extern zel::UnitesGrid Unites;
// Fenetres: rows FConstruction, FAttaque, FTransport; columns Left, Top,
// always on top, message, sound (for FTransport: wagon capacity, unused).
extern zel::FenetresGrid Fenetres;

// Whether the window's option is on as Fenetres holds it now (zel::optionOn).
bool optionOn(Ligne row, Colonne option);

// Four CR LF pairs put ahead of the parameters window's input prompts.
extern QString MargeSaisie;

// The application's title, borne by every message box given no title.
inline const QString kTitre = QStringLiteral("ZeL");

// The names of the unit kinds (kUnitKinds), in the order of every table and list.
const QStringList& NomsUnites();

// Start: settles which settings file this run uses (making the player's
// own from the default when it is missing), fills the tables from it and
// shows FConstruction. Returns the exit status to end with at once (non-zero
// when the file failed), kDejaOuvert, or 0 to run the event loop.
int Main();
// What Main returns when another ZeL runs on the same settings file: that
// one was brought forward, and this one ends at once with status 0, having
// written nothing. When that one does not answer, this one says so and ends
// with status 1, having written nothing.
inline constexpr int kDejaOuvert = -1;

// The settings file in use, the one every message names: the file given on
// the command line; else zel.prm beside the executable when there is one, or
// when the executable has no share/zel/ beside its bin/ (a portable folder,
// whose file may be missing); else the player's own, zel.prm in the
// configuration folder (an installed program). Main settles it for the rest
// of the run.
QString CheminParam();
// Uses this file as the settings file (zel --settings FILE); "" goes back to
// finding it as above.
void FixeCheminParam(const QString& fichier);
// The file a missing settings file is made from at start: zel.prm in a
// portable folder, else share/zel/zel.prm beside the executable's bin/.
QString CheminParamDefaut();
// The folder of the sound cues: sons/ beside the executable when there is
// one, else share/zel/sons/ beside its bin/.
QString DossierSons();

// The settings file with its links followed, the name one ZeL per file is
// asked for (the platform then tells the file by what it is: its device and
// inode, or its folder's when it is not made yet).
QString CheminCanonique(const QString& path);
// Makes this run the one ZeL of its settings file and removes what an
// interrupted save left beside it: 0. When another ZeL of the account runs on
// that file: kDejaOuvert when it has been brought forward, else (it does not
// answer) 1, having said so.
int SeulSurCeFichier();

// The file of the countdowns kept across runs: beside the parameter file and
// named after it (zel.prm, zel.decomptes), so each settings file keeps its own.
QString CheminDecomptes();

// Fills the tables from the file. On failure shows the message, asks the
// platform to end the program and returns false; the caller must stop.
bool ReadParam();

// Replaces the file with the tables, whole: the new file is written beside
// the old one and takes its place only once complete, so a failed write
// leaves the previous file as it was. On failure shows the message, asks the
// platform to end the program and returns false.
bool WriteParam();

using zel::Decoupe;

// Plays a cue from DossierSons(): with index >= 0 the cue is built from it
// (fc1, ff1, fc2 ... ff4), otherwise the cue given is played. Silent when the
// file is missing.
void JoueSon(const QString& cue, int index);
// Readies the cue JoueSon would play with the same arguments, when its file
// is there: called as a countdown starts, so that its end sounds as promptly
// the first time as any later time. Opens no audio stream.
void PrepareSon(const QString& cue, int index);
// The cue name JoueSon builds from a countdown index.
QString NomSon(int index);

// The layering order given to SetOnTop, with the values of the Windows API's
// HWND_TOPMOST and HWND_NOTOPMOST. Named apart from them: <windows.h> makes
// those names macros, and this header must stand beside it.
enum class Ordre { Topmost = -1, NoTopmost = -2 };
void SetOnTop(QWidget* window, Ordre order);

// A window's place as its load step left it, in twips (wider than 16 bits,
// so a window on a second screen is remembered too).
struct Place {
    int left = 0;
    int top = 0;
};

// Moves a window to the Left and Top stored in its row of Fenetres, or onto
// the nearest screen when it could not be grabbed there (a screen gone), and
// returns the place it then has, to record as LeftOuverture/TopOuverture.
// Where the window system places windows itself (Wayland) it leaves the
// window where that puts it.
Place PlaceFenetre(QWidget* window, Ligne row);

// The closing step of a window that saves its place: when it is no longer
// where its load step left it, stores its Left and Top in its row of
// Fenetres and writes the file. Returns whether it wrote. Where the window
// system places windows itself it never writes: the place is not known.
bool SauvePlace(QWidget* window, Ligne row, Place ouverture);

// Modal boxes through the platform.
void MsgBox(const QString& text, zel::MsgIcon icon = zel::MsgIcon::None,
            const QString& title = kTitre);
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText = {});
// Readies, hidden, the box MsgBox shows next with this icon and title:
// called as a countdown that ends with a message starts, so that its
// message shows at once at the end.
void PrepareMsgBox(zel::MsgIcon icon = zel::MsgIcon::None, const QString& title = kTitre);

} // namespace bZel

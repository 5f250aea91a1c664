// The calls to the system that tests fake or watch go through this
// interface: message and input boxes, sound, layering, ending the program,
// the screen, the executable's folder, the player's configuration folder,
// the clocks, desktop notices and the urgent mark. Files (the settings, the
// kept countdowns, the cues' presence) are read and written directly, in a
// folder the tests choose. The Qt implementation is the default; tests
// install a fake that records messages and answers input boxes from a script.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

namespace zel {

enum class MsgIcon { None, Stop };

// What a start finds on its settings file (Platform::soleOnFile).
enum class SoleOnFile : int {
    Alone,       // this program is its one ZeL now
    CameForward, // another ZeL runs on it and was asked to come forward
    Silent,      // another ZeL runs on it and did not answer in time
};

class Platform {
public:
    virtual ~Platform() = default;

    // Modal message box with an OK button alone.
    virtual void messageBox(const QString& text, MsgIcon icon, const QString& title) = 0;
    // Readies, hidden, the next message box of this icon and title, so that
    // it shows at once (an end message). Does nothing by default.
    virtual void messageBoxPrepare(MsgIcon icon, const QString& title);
    // Puts the message box on the screen now, without waiting for the
    // player (an end message, asked for before its cue and its save): the
    // next messageBox of the same text, icon and title waits on this box.
    // Does nothing by default.
    virtual void messageBoxShow(const QString& text, MsgIcon icon, const QString& title);
    // Modal input box; the typed text when confirmed, "" on Cancel.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    // Readies a sound file under an alias ahead of its first open, so that
    // its first play is as prompt as a later one: the file read, the sound
    // facility loaded, no audio stream opened. Does nothing when the alias is
    // readied or open; its first open still takes the file as it is then.
    virtual void soundPrepare(const QString& path, const QString& alias) = 0;
    // Opens a sound file under an alias; does nothing when the alias is open.
    virtual void soundOpen(const QString& path, const QString& alias) = 0;
    // Plays an open sound from its beginning, in the background.
    virtual void soundPlayFromStart(const QString& alias) = 0;
    // Into or out of the always-on-top layer, keeping place and size.
    virtual void setOnTop(QWidget* window, bool topmost) = 0;
    // Ends the program at once, without any window's closing step. Once it
    // was asked to end with a failure status, a later ending keeps that status.
    virtual void endProgram(int status) = 0;
    // Geometry, in twips, of the screen that shows the given window (the
    // primary screen when none is given or it is not shown).
    virtual QRect screenTwips(const QWidget* window) = 0;
    // The usable area (without the desktop's panels) of every screen now
    // there, in twips.
    virtual QList<QRect> screenAreasTwips();
    // Whether the window system lets the program place its windows and keep
    // one above the others, as X11 and Windows do; a Wayland compositor does
    // neither, and tells no window where it is.
    virtual bool placesWindows();
    // Hands the drag of a window, its button down, to the window system, which
    // moves the window itself; false when it cannot (and where the program
    // places its windows itself).
    virtual bool moveBySystem(QWidget* window);
    // The folder of the running executable, without a trailing separator.
    virtual QString executableFolder() = 0;
    // The folder of the player's own settings of ZeL, without a trailing
    // separator: $XDG_CONFIG_HOME/zel (~/.config/zel) on Linux, %APPDATA%\ZeL
    // on Windows. It may not exist yet.
    virtual QString configFolder() = 0;
    // Milliseconds on a clock that never steps and goes on while the machine
    // sleeps: what the countdowns take their seconds from. Qt's timers follow
    // a clock that stops during a sleep.
    virtual qint64 trueClockMs();
    // Waits until trueClockMs() reads ms, when that is a few milliseconds
    // ahead at most (returns at once otherwise): a timer comes up to a
    // millisecond or two after its moment, this wait on it.
    virtual void waitForTrueClock(qint64 ms);
    // Milliseconds since 1970 on the system's wall clock (UTC): what tells,
    // at the next start, how long the program was not running.
    virtual qint64 wallClockMs();
    // The name of the system's current boot, the same for every program
    // until the computer restarts (letters, digits and "-"; "" when unknown):
    // whose true clock a reading belongs to.
    virtual QByteArray bootId();
    // Makes this program the one ZeL of a settings file (its path with links
    // followed) for as long as it runs, or until it takes another file:
    // Alone. The file is told by what it is, whatever path reaches it (links,
    // mounts, a case-blind file system); only ZeL of the same account count.
    // CameForward when another ZeL runs on that file: it has been asked to
    // come forward; Silent when it did not answer within a few seconds. While
    // this one holds the file, a later start on it by the same account runs
    // comeForward here, on the GUI thread. Nothing is written beside the
    // file, and nothing that stays behind a killed program stops a start.
    virtual SoleOnFile soleOnFile(const QString& canonicalPath, std::function<void()> comeForward);
    // A notice on the desktop (its notification service) at an end, so that
    // an end reaches a player whose desktop keeps the box behind a
    // full-screen window. Sent in the background: returns at once, whether or
    // not a service answers. The number it gives withdraws it; 0 is none.
    // With passMs 0 it stays, critical, until withdrawn (by the box beside
    // it); otherwise it is an ordinary notice that goes by itself after
    // passMs, withdrawn then should the service keep it. A click on it runs
    // lead (on the GUI thread), where the service offers that.
    virtual quint32 notify(const QString& title, const QString& body, int passMs,
                           std::function<void()> lead);
    // Takes a notice off the desktop; nothing for 0 or one already gone.
    virtual void withdraw(quint32 notice);
    // Marks the window as asking for the player (taskbar, urgent hint) until
    // the player goes to it.
    virtual void markUrgent(QWidget* window);
};

// The platform in use; the Qt one unless another is installed.
Platform& platform();
// Installs a platform (not owned); nullptr goes back to the Qt one.
void installPlatform(Platform* replacement);

// The Qt implementation, for the application and for tests that need it.
Platform& qtPlatform();

// Shows the command line's answer (help, version, a mistyped option) to the
// player before any window exists: on the standard output, or the standard
// error for an error. On Windows, where ZeL is a windowed program with no
// console of its own, it goes to where the output was redirected, else to
// the console it was started from, else into a message box.
void tellPlayer(const QString& text, bool error);

// The value to give QT_QPA_PLATFORM before the application object exists, as
// the player's environment and the system decide (X11 wherever there is an
// X display on Linux, see platformchoice.h; nothing on Windows); empty to
// leave the environment as it is.
QByteArray windowSystemToAskFor();

} // namespace zel

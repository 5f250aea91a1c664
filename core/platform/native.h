// The operating-system side of sound, layering, the true clock, the one ZeL
// per settings file, desktop notices, the window system to ask for and the
// command line's answers, the player's folder, one file per system picked by CMake: the Qt
// implementation (and the Linux calls) on Linux, the Windows API on Windows.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

namespace zel {
enum class SoleOnFile : int;
}

namespace zel::native {

void soundPrepare(const QString& path, const QString& alias);
void soundOpen(const QString& path, const QString& alias);
void soundPlayFromStart(const QString& alias);
void setOnTop(QWidget* window, bool topmost);
// Marks the window (a top-level one) as asking for the player, until the
// player comes back to it: Platform::markUrgent.
void markUrgent(QWidget* window);
// An end's box just shown: above every window, a full-screen one too, and
// given the keyboard where the system lets a program in the background take
// it (Windows keeps the foreground from it); nothing where the window
// manager does it (X11).
void putEndBoxAbove(QWidget* box);
// A popup of the program just opened at the player's click elsewhere (the
// tray icon's menu): the program takes the keyboard where the system leaves
// it with the window clicked (Windows); nothing where the popup takes it
// itself.
void takeForeground(QWidget* window);
// Sends what the program asked of the window system so far (a window's map)
// now, rather than when the event loop next waits.
void flushWindowSystem();
// Milliseconds since the system started, sleep included.
qint64 trueClockMs();
// Sleeps, as finely as the system can, until trueClockMs() reads ms (a
// moment a few milliseconds ahead: see Platform::waitForTrueClock).
void sleepUntilTrueClock(qint64 ms);
// The name of the current boot (letters, digits and "-"), "" when unknown.
QByteArray bootId();
// One ZeL per settings file: see Platform::soleOnFile.
SoleOnFile soleOnFile(const QString& canonicalPath, std::function<void()> comeForward);
// Where a ZeL on that file is met where any account may take a name first
// (the abstract socket namespace on Linux), and what a later start of the
// same account asks there: for the tests that play another account.
struct SoleMeeting {
    QList<QByteArray> names;
    QByteArray request;
};
SoleMeeting soleMeeting(const QString& canonicalPath);
// A desktop notice, sent without waiting for any answer; 0 when there is
// no way to send one. Withdrawing 0 or a notice already gone does nothing.
// passMs and lead: see Platform::notify (the withdrawal after passMs is the
// platform's).
quint32 notify(const QString& title, const QString& body, int passMs, std::function<void()> lead);
void withdraw(quint32 notice);
// The value to give QT_QPA_PLATFORM before the application starts
// (zel::windowSystemToAskFor).
QByteArray windowSystemToAskFor();
// The command line's answer to the player (zel::tellPlayer).
void tellPlayer(const QString& text, bool error);
// The folder of the player's own settings (Platform::configFolder).
QString configFolder();

// A click on a notice that reached the tray icon (Windows): runs that
// notice's lead and says true; false when there is no such notice.
bool noticeClicked();
// Runs then() on the GUI thread once the desktop may show a tray icon
// (never when it surely has none), without waiting for anything.
void whenTrayPossible(std::function<void()> then);

} // namespace zel::native

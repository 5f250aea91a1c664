// The countdown window, ZeL's main window: a narrow strip with, for each
// city, a construction and a training countdown, a title strip to drag it
// by, the gold stopwatch, the free countdown, the images that open the other
// windows and the one that ends the program.
#pragma once

#include "bzel.h"
#include "keptcountdowns.h"

#include <QWidget>

#include <array>

class QLabel;

namespace zel {
class Image;
class SecondTimer;
class TextBox;
} // namespace zel

class FConstruction : public QWidget {
    Q_OBJECT
public:
    explicit FConstruction(QWidget* parent = nullptr);

    // Controls, named as in the window's layout.
    zel::Image* LTitre = nullptr;
    zel::Image* IAttaque = nullptr;
    std::array<zel::Image*, 3> IOr{};    // 0 the button, 1 running picture, 2 idle picture
    std::array<zel::Image*, 3> ILibre{}; // the same for the free countdown
    zel::Image* ITransport = nullptr;
    zel::Image* IParam = nullptr;
    zel::Image* IFermer = nullptr;
    std::array<QLabel*, zel::kCities> LVille{};
    std::array<zel::TextBox*, zel::kCityBoxes> T{};
    std::array<zel::SecondTimer*, zel::kCityBoxes> Timer1{};
    zel::SecondTimer* TimerOr = nullptr;
    zel::SecondTimer* TimerLibre = nullptr;
    std::array<QLabel*, 11> zL{}; // zL(7) and zL(8) do not exist

    // Left and Top in twips right after the load step.
    int LeftOuverture = 0;
    int TopOuverture = 0;
    // The message shown when the free countdown ends.
    QString MessageLibre;
    // Dragging by the title strip: on while a button is down on it, and the
    // spot of the strip it grabbed, in twips.
    bool Deplacement = false;
    float XClic = 0;
    float YClic = 0;

    void Form_Load();
    void T_Click(int index);
    void T_KeyPress(int index, int& key);
    void Timer1_Timer(int index);

    void IOr_Click(int index);
    void TimerOr_Timer();
    void ILibre_Click(int index);
    void TimerLibre_Timer();

    void Ltitre_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void Ltitre_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, float x, float y);
    void Ltitre_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);

    void IAttaque_Click();
    void ITransport_Click();
    void IParam_Click();
    void IFermer_Click();

    // Number of cities shown by the load step.
    int villesAffichees() const { return villesAffichees_; }

    // The countdown each control shows: 0 to 7 the city boxes, then
    // zel::kDecompteOr and zel::kDecompteLibre.
    const zel::Countdown& decompte(int k) const { return decomptes_[k]; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void creeControles();
    void creeBandeau();
    void creeVilles();
    void creeZone();
    void Form_Unload();

    // Countdown k on its controls: the box's text and colour, or the
    // button's tooltip and picture, and its timer.
    void Montre(int k);

    // The countdowns kept across runs (keptcountdowns.h): taken up again at
    // the start, the file written at every change of a countdown's state or
    // text, and of the free countdown's message.
    void ReprendDecomptes();
    void Reprend(int k, const zel::KeptCountdown& garde, const zel::Resumed& ou);
    // Readies the cues that countdown k (a city box, kDecompteOr or
    // kDecompteLibre) plays, so that its end sounds without delay.
    void PrepareFin(int k);
    std::optional<zel::KeptCountdown> EtatDecompte(int k) const;
    void GardeDecompte(int k);
    // The save held while a tick runs, so that an end's box is asked for
    // before it; LacheGarde writes what was held.
    void RetientGarde();
    void LacheGarde();
    void EcritDecomptes();
    QString MessageFin(int i) const;

    std::array<zel::Countdown, zel::kDecomptes> decomptes_;
    // Taken up at the start with more than kAvanceSon seconds to go: its
    // cues are readied once it is that near its end (ReadieAvantFin).
    std::array<bool, zel::kDecomptes> sonEnAttente_{};
    void ReadieAvantFin(int k);
    zel::KeptCountdowns gardes_{};
    bool enReprise_ = false; // taking the kept countdowns up: nothing to write yet
    bool gardeEnEchec_ = false;
    bool gardeRetenue_ = false;
    int gardeEnAttente_ = -1; // the countdown whose save is held, -1 for none
    QWidget* bordure_ = nullptr;
    int villesAffichees_ = 0;
};

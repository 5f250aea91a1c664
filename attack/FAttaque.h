// The attack planner: from a departure city, a target and the unit kinds
// sent, the distance and the travel times of the militia and of the army,
// which wave leaves first, and the countdown to the second launch.
#pragma once

#include "attack_rules.h"
#include "countdown.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace zel {
class SecondTimer;
}

namespace attaque {
class ClickLabel;
class EntryBox;
class WrapButton;
} // namespace attaque

class FAttaque : public QWidget {
    Q_OBJECT
public:
    explicit FAttaque(QWidget* parent = nullptr);

    // Controls, named as in the window's layout.
    std::array<QLabel*, 8> zL{};
    QComboBox* LVille = nullptr;
    std::array<QCheckBox*, zel::kUnitKinds> ChU{};
    attaque::EntryBox* TCoor = nullptr;
    QLabel* LDist = nullptr;
    QLineEdit* TMili = nullptr;
    QLineEdit* TArm = nullptr;
    QLabel* LOrdre = nullptr;
    QLineEdit* T = nullptr;
    QLineEdit* TReste = nullptr;
    attaque::WrapButton* BLancer = nullptr;
    QLabel* LJB = nullptr;
    QLabel* LJ = nullptr;
    attaque::ClickLabel* LStop = nullptr;
    zel::SecondTimer* Timer2 = nullptr;
    QTimer* Timer1 = nullptr; // in the layout, never started

    // Left and Top in twips right after the load step.
    int LeftOuverture = 0;
    int TopOuverture = 0;

    // The plan and the countdown. The counts are wide enough for every wait
    // a time text can hold (up to 23:59:59).
    bool MiliciensEnPremier = false;
    int SecondesTotal = 0;
    int SecondesEcoulees = 0;

    // A number of seconds as "h:mm:ss" (zel::HMS).
    static QString HMS(double secondes) { return zel::HMS(secondes); }

    // The wave countdown TReste shows.
    const zel::Countdown& decompte() const { return decompte_; }

    // Width of the elapsed-time bar LJ, in twips.
    int largeurLJ() const { return largeurLJ_; }

    void Form_Load();
    void TCoor_GotFocus();
    void TCoor_KeyPress(int& key);
    void ChU_Click(int index);
    void BLancer_Click();
    void Timer2_Timer();
    void LStop_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void creeControles();
    void Calcule();
    bool CalculeOrdre();
    void RetirePlan();
    void FinDecompte();
    void Reinitialise(const QString& origine);
    void Form_Unload();
    void setLargeurLJ(int twips);

    zel::Countdown decompte_{zel::Countdown::Warning::At15s};
    int largeurLJ_ = 0;
};

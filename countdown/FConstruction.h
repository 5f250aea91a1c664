// The countdown window, ZeL's main window: a narrow strip with, for each
// city, a construction and a training countdown.
#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QTimer;

namespace zel {
class TextBox;
}

class FConstruction : public QWidget {
    Q_OBJECT
public:
    explicit FConstruction(QWidget* parent = nullptr);

    // Controls, named as in the window's layout.
    std::array<QLabel*, 4> LVille{};
    std::array<zel::TextBox*, 8> T{};
    std::array<QTimer*, 8> Timer1{};
    std::array<QLabel*, 11> zL{}; // zL(7) and zL(8) do not exist

    // Left and Top in twips right after the load step.
    int LeftOuverture = 0;
    int TopOuverture = 0;

    void Form_Load();
    void T_Click(int index);
    void T_KeyPress(int index, int& key);
    void Timer1_Timer(int index);

    // Number of cities shown by the load step.
    int villesAffichees() const { return villesAffichees_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void creeControles();
    void Form_Unload();

    int villesAffichees_ = 0;
};

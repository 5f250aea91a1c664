// The transport calculator: what a batch of units costs and consumes, how
// many supply wagons carry a quantity, and the reader of a resource table
// pasted from the game.
#pragma once

#include "transport_rules.h"

#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zel {
class TextBox;
}

class FTransport : public QWidget {
    Q_OBJECT
public:
    explicit FTransport(QWidget* parent = nullptr);

    // Controls, named as in the window's layout.
    std::array<QLabel*, 4> zL{};
    zel::TextBox* TQ = nullptr;
    QLabel* LWagons = nullptr;
    zel::TextBox* TU = nullptr;
    QComboBox* LU = nullptr;
    std::array<QCheckBox*, zel::kResources> ChR{};
    std::array<QComboBox*, zel::kCostColumns> LUR{}; // hidden: the cost table, one column each
    zel::TextBox* TN = nullptr;
    QPlainTextEdit* TCopy = nullptr;
    QPushButton* BTcopy = nullptr;

    // The amount of each resource for the batch, as a number text (the
    // check box's tag); the re-sum of ChR_Click reads it.
    std::array<QString, zel::kResources> ChRTag;

    // Left and Top in twips right after the load step.
    int LeftOuverture = 0;
    int TopOuverture = 0;

    // True only while CalculeR runs / while the reader rewrites TCopy.
    bool CalculEnCours = false;
    bool CollageEnCours = false;

    void CalculeW();
    void CalculeR();

    void TQ_KeyPress(int& key);
    void TU_KeyPress(int& key);
    void TN_KeyPress(int& key);
    void LU_Click();
    void ChR_Click(int index);
    void TCopy_Change();
    void BTcopy_Click();

    void Form_Load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void creeControles();
    void Form_Unload();
    void totalDansTQ(double total);
    void erreurCollage();
};

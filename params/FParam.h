// The parameters window: the cities' coordinates, the units' travel timings,
// each window's options and the wagon capacity. The two grids are editing
// copies written back to the settings tables on save; the option boxes act on
// Fenetres, and on the windows' layering, at once.
#pragma once

#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FParam : public QWidget {
    Q_OBJECT
public:
    explicit FParam(QWidget* parent = nullptr);

    // Controls, named as in the window's layout.
    std::array<QLabel*, 6> zL{};
    std::array<QListWidget*, 3> LV{}; // city names, X, Y
    std::array<QListWidget*, 4> LU{}; // unit names, initial time, constant time, default army
    std::array<QCheckBox*, 7> ChFenetre{};
    QPushButton* BRec = nullptr;
    QPushButton* BReload = nullptr;
    QLineEdit* TW = nullptr;

    // Set only while LoadParam fills the controls: the option boxes set in
    // code must neither write Fenetres back nor change any window's layering.
    bool ChargementEnCours = false;

    // Fills every control from the settings tables; changes no table.
    void LoadParam();

    void Form_Load();
    void LV_Click(int k);
    void LV_DblClick(int k);
    void LU_Click(int k);
    void LU_DblClick(int k);
    void BRec_Click();
    void BReload_Click();
    void ChFenetre_Click(int i);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creeControles();
    void centre();
    QListWidget* creeListe(const QString& name, int left, int top, int width, int height,
                           const QString& toolTip);
    void synchronise(QListWidget* source, QListWidget* const* lists, int count);
    void EditeTempsInitial(int r);
    void EditeTempsConstant(int r);
    void BasculeArmee(int r);
    QString unite(int r) const;
};

#include "FConstruction.h"

#include "bzel.h"
#include "look.h"
#include "textbox.h"
#include "twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

using namespace bZel;
using zel::placeTwips;

namespace {

constexpr int kLargeur = 2625;                       // window width, twips
constexpr int kHautLigne[4] = {330, 630, 930, 1230}; // label tops of the city rows
constexpr int kHauteurSansVille = 330;               // city I hidden: the title strip alone

const QString kInfoBulle[2] = {QStringLiteral("Construction"), QStringLiteral("Formation")};

} // namespace

FConstruction::FConstruction(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FConstruction"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ZeL"));
    creeControles();
    Form_Load();
}

void FConstruction::creeControles() {
    setFont(zel::verdana(9));
    zel::setBackground(this, zel::colours::white);
    zel::setTextColor(this, zel::colours::darkBlue);
    placeTwips(this, 19530, 1770, 3735, 2205);

    static const char* romains[4] = {"I", "II", "III", "IV"};
    // Indices of the "C" and "F" labels of each row, as laid out.
    static const int labelC[4] = {0, 3, 6, 10};
    static const int labelF[4] = {1, 2, 5, 9};
    for (int k = 0; k < 4; ++k) {
        auto* ville = new QLabel(QString::fromLatin1(romains[k]), this);
        ville->setObjectName(QStringLiteral("LVille(%1)").arg(k));
        ville->setAlignment(Qt::AlignCenter);
        ville->setFont(zel::verdana(8.25));
        zel::setBackground(ville, zel::colours::lightPink);
        placeTwips(ville, 60, kHautLigne[k], 255, 195);
        LVille[k] = ville;

        for (int f = 0; f < 2; ++f) {
            const int index = f == 0 ? labelC[k] : labelF[k];
            auto* label = new QLabel(f == 0 ? QStringLiteral("C") : QStringLiteral("F"), this);
            label->setObjectName(QStringLiteral("zL(%1)").arg(index));
            label->setFont(zel::verdana(8.25));
            zel::setBackground(label, zel::colours::white);
            placeTwips(label, f == 0 ? 360 : 1530, kHautLigne[k], 195, 195);
            zL[index] = label;
        }
    }

    for (int i = 0; i < 8; ++i) {
        auto* box = new zel::TextBox(this);
        box->setObjectName(QStringLiteral("T(%1)").arg(i));
        box->setAlignment(Qt::AlignCenter);
        box->setFont(zel::verdana(8.25));
        box->setToolTip(kInfoBulle[i % 2]);
        box->setFocusPolicy(Qt::ClickFocus);
        zel::setBackground(box, zel::colours::white);
        zel::setTextColor(box, zel::colours::darkBlue);
        placeTwips(box, i % 2 == 0 ? 540 : 1680, kHautLigne[i / 2] - 30, 855, 255);
        box->onKeyPress = [this, i](int& key) { T_KeyPress(i, key); };
        connect(box, &zel::TextBox::clicked, this, [this, i] { T_Click(i); });
        T[i] = box;

        auto* timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("Timer1(%1)").arg(i));
        timer->setInterval(1000);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, i] { Timer1_Timer(i); });
        Timer1[i] = timer;
    }
    for (int i = 1; i < 8; ++i)
        setTabOrder(T[i - 1], T[i]);
}

void FConstruction::Form_Load() {
    if (Fenetres(0, 2).number() != 0) SetOnTop(this, HWND_TOPMOST);

    int k = 0;
    for (; k < 4; ++k) {
        if (Villes(k, 0).text() == u"-" || Villes(k, 1).text() == u"-") break;
        const QString coord = Villes(k, 0).text() + u',' + Villes(k, 1).text();
        LVille[k]->setToolTip(coord);
        T[2 * k]->setToolTip(QStringLiteral("Temps restant de construction pour ") + coord);
        T[2 * k]->setFocusPolicy(Qt::StrongFocus);
        T[2 * k + 1]->setToolTip(QStringLiteral("Temps restant de formation pour ") + coord);
        T[2 * k + 1]->setFocusPolicy(Qt::StrongFocus);
    }
    villesAffichees_ = k;

    const int hauteur = k > 0 ? kHautLigne[k - 1] + 300 : kHauteurSansVille;
    setFixedSize(zel::twipsToPx(kLargeur), zel::twipsToPx(hauteur));
    const Place place = PlaceFenetre(this, 0);
    LeftOuverture = place.left;
    TopOuverture = place.top;
}

void FConstruction::T_Click(int i) {
    Timer1[i]->stop();
    zel::setBackground(T[i], zel::colours::white);
    T[i]->selectWhole();
}

void FConstruction::T_KeyPress(int i, int& key) {
    if (Timer1[i]->isActive()) T_Click(i);
    if (key == '.') key = ':'; // the keypad's decimal key types the separator
    if (key != 13) return;

    T[i]->setText(zel::NormaliseTemps(T[i]->text()));
    const auto secondes = zel::LitTemps(T[i]->text());
    if (!secondes) {
        T_Click(i);
        return;
    }
    key = 0;
    T[i]->setText(zel::EcritTemps(*secondes));
    zel::setBackground(T[i], zel::colours::lightOrange);
    Timer1[i]->start();
}

void FConstruction::Timer1_Timer(int i) {
    const QString reste = zel::RetireSeconde(T[i]->text());
    if (reste.isEmpty()) {
        // The text was changed without the keyboard (pasted with the mouse) and
        // no longer reads as a time: the countdown becomes idle, text kept.
        Timer1[i]->stop();
        zel::setBackground(T[i], zel::colours::white);
        return;
    }
    T[i]->setText(reste);
    if (reste != u"0:00:00") return;

    Timer1[i]->stop();
    zel::setBackground(T[i], zel::colours::red);
    if (Fenetres(0, 4).number() == 1) JoueSon(QString(), i);
    if (Fenetres(0, 3).number() == 1)
        MsgBox(QStringLiteral("Fin de ") +
               (i % 2 == 0 ? QStringLiteral("Construction") : QStringLiteral("Formation")) +
               QStringLiteral(" pour la ville ") + u' ' + QString::number(i / 2 + 1));
    if (isMinimized()) showNormal();
}

void FConstruction::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_Unload();
}

void FConstruction::Form_Unload() {
    // The program ends at once: the other windows do not run their closing
    // steps, running countdowns stop silently.
    zel::platform().endProgram(0);
}

#include "FAttaque.h"

#include "annonce.h"
#include "attack_rules.h"
#include "bzel.h"
#include "controls.h"
#include "fixedsize.h"
#include "forms.h"
#include "look.h"
#include "pictures.h"
#include "platform.h"
#include "secondtimer.h"
#include "tray.h"
#include "twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace bZel;
using zel::placeTwips;

namespace {

constexpr int kLargeur = 2595; // client area, twips
constexpr int kHauteur = 7185;

// The bar: LJB is its frame, LJ grows in front of it up to the frame's width.
constexpr int kBarreLeft = 60, kBarreTop = 6660, kBarreLargeur = 2475, kBarreHauteur = 255;

const QColor kRouge{192, 0, 0};

// How a unit kind moves, as Unites holds it now.
zel::Pace allure(int unite) {
    return {Unites(unite, UnitesColumn::InitialTime).number(),
            Unites(unite, UnitesColumn::ConstantTime).number()};
}

QColor couleurFenetre() {
    return QGuiApplication::palette().color(QPalette::Base);
}

// The fixed captions, by index.
struct Legende {
    int index;
    const char* texte;
    int left, top, width, height;
    bool centre;
};
const Legende kLegendes[] = {
    {5, "Départ de", 60, 120, 2055, 255, false},
    {4, "Attaque en :", 60, 3570, 1455, 255, false},
    {7, "Distance :", 60, 3840, 1455, 255, false},
    {2, "Temps miliciens :", 60, 4110, 1515, 255, false},
    {3, "Temps armée :", 60, 4410, 1455, 255, false},
    {0, "A décompter :", 60, 5190, 1455, 255, false},
    {6, "Reste :", 60, 5490, 1455, 255, false},
    {1, "Temps écoulé :", 60, 6420, 2475, 255, true},
};

} // namespace

FAttaque::FAttaque(QWidget* parent) : QWidget(parent, zel::forms::kCloseBoxOnly) {
    setObjectName(zel::nom(Fenetre::FAttaque));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Attaque"));
    setWindowIcon(zel::iconOf(QStringLiteral(":/pictures/attaque.svg")));
    creeControles();
    Form_Load();
    // The wave countdown is named in the tray while it runs.
    if (zel::Tray* zone = zel::Tray::instance())
        zone->addSource(this, [this] {
            return decompte_.running()
                       ? std::vector<zel::RunningCountdown>{{QStringLiteral("Seconde vague"),
                                                             decompte_.text()}}
                       : std::vector<zel::RunningCountdown>{};
        });
}

void FAttaque::creeControles() {
    setFont(zel::verdana(8.25));
    zel::setBackground(this, zel::colours::white);
    zel::setTextColor(this, zel::colours::darkBlue);
    // Not resizable: a fixed single border.
    zel::fixSize(this, QSize(zel::twipsToPx(kLargeur), zel::twipsToPx(kHauteur)));

    // Captions first: "Départ de" runs under the city list, which must cover it.
    for (const Legende& l : kLegendes) {
        auto* label = new QLabel(QString::fromUtf8(l.texte), this);
        label->setObjectName(QStringLiteral("zL(%1)").arg(l.index));
        label->setAlignment((l.centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        zel::setBackground(label, couleurFenetre());
        placeTwips(label, l.left, l.top, l.width, l.height);
        zL[l.index] = label;
    }

    LVille = new QComboBox(this);
    LVille->setObjectName(QStringLiteral("LVille"));
    LVille->setEditable(false);
    zel::setTextColor(LVille, zel::colours::darkBlue);
    placeTwips(LVille, 1080, 60, 1485, 315);

    for (int i = 0; i < zel::kUnitKinds; ++i) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("ChU(%1)").arg(i));
        box->setBackgroundRole(QPalette::Window); // a button would fill with the button colour
        zel::setBackground(box, zel::colours::white);
        placeTwips(box, 60, 540 + 240 * i, 2535, 195);
        // toggled, not clicked: the load step ticks boxes in code and the
        // guard must run for those too.
        connect(box, &QCheckBox::toggled, this, [this, i] { ChU_Click(i); });
        ChU[i] = box;
    }

    TCoor = new attaque::EntryBox(this);
    TCoor->setObjectName(QStringLiteral("TCoor"));
    TCoor->setAlignment(Qt::AlignCenter);
    placeTwips(TCoor, 1620, 3540, 915, 255);
    TCoor->onKeyPress = [this](int& key) { TCoor_KeyPress(key); };
    connect(TCoor, &attaque::EntryBox::gotFocus, this, &FAttaque::TCoor_GotFocus);

    LDist = new QLabel(QStringLiteral("LDist"), this);
    LDist->setObjectName(QStringLiteral("LDist"));
    LDist->setAlignment(Qt::AlignCenter);
    zel::setBackground(LDist, couleurFenetre());
    placeTwips(LDist, 1620, 3840, 855, 255);

    auto resultat = [this](const char* nom, int top) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(nom));
        box->setAlignment(Qt::AlignCenter);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus); // Tab goes from the target to the button
        placeTwips(box, 1620, top, 915, 255);
        return box;
    };
    TMili = resultat("TMili", 4080);
    TArm = resultat("TArm", 4380);

    LOrdre = new QLabel(QStringLiteral("Les miliciens en 1er"), this);
    LOrdre->setObjectName(QStringLiteral("LOrdre"));
    LOrdre->setAlignment(Qt::AlignCenter);
    LOrdre->setFont(zel::verdana(9.75, true));
    zel::setBackground(LOrdre, couleurFenetre());
    zel::setTextColor(LOrdre, kRouge);
    placeTwips(LOrdre, 60, 4740, 2475, 315);

    T = resultat("T", 5160);
    TReste = resultat("TReste", 5460);

    BLancer = new attaque::WrapButton(this);
    BLancer->setObjectName(QStringLiteral("BLancer"));
    BLancer->setFont(zel::verdana(11.25, true));
    // The system's button text; while it waits the button shows it is
    // disabled, yet "Attente pour ..." stays readable: it names the wave to send.
    QPalette bouton = BLancer->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        bouton.setColor(group, QPalette::ButtonText,
                        QGuiApplication::palette().color(group, QPalette::ButtonText));
    bouton.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(96, 96, 96));
    BLancer->setPalette(bouton);
    placeTwips(BLancer, 60, 5820, 2475, 495);
    connect(BLancer, &QPushButton::clicked, this, &FAttaque::BLancer_Click);

    LJB = new QLabel(this);
    LJB->setObjectName(QStringLiteral("LJB"));
    LJB->setFont(zel::verdana(9));
    LJB->setFrameStyle(QFrame::Box | QFrame::Plain);
    zel::setBackground(LJB, couleurFenetre());
    placeTwips(LJB, kBarreLeft, kBarreTop, kBarreLargeur, kBarreHauteur);

    LJ = new QLabel(this); // created after LJB: drawn in front of it
    LJ->setObjectName(QStringLiteral("LJ"));
    LJ->setFont(zel::verdana(9));
    LJ->setFrameStyle(QFrame::Box | QFrame::Plain);
    zel::setBackground(LJ, kRouge);
    placeTwips(LJ, kBarreLeft, kBarreTop, 255, kBarreHauteur);
    largeurLJ_ = 255;

    LStop = new attaque::ClickLabel(QStringLiteral("Stop"), this);
    LStop->setObjectName(QStringLiteral("LStop"));
    LStop->setFont(zel::verdana(6.75));
    LStop->setCursor(Qt::PointingHandCursor);
    zel::setBackground(LStop, couleurFenetre());
    placeTwips(LStop, 2190, 6960, 495, 255);
    connect(LStop, &attaque::ClickLabel::clicked, this, &FAttaque::LStop_Click);

    Timer2 = new zel::SecondTimer(decompte_, this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    connect(Timer2, &zel::SecondTimer::due, this, &FAttaque::Timer2_Timer);
    // TReste shows the wave countdown, and Timer2 runs while it does.
    decompte_.onChange = [this] {
        TReste->setText(decompte_.text());
        Timer2->follow();
        zel::Tray::changed();
    };

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(38000);

    setTabOrder(LVille, ChU[0]);
    for (int i = 1; i < zel::kUnitKinds; ++i)
        setTabOrder(ChU[i - 1], ChU[i]);
    setTabOrder(ChU.back(), TCoor);
    setTabOrder(TCoor, BLancer);
}

void FAttaque::Form_Load() {
    for (int k = 0; k < zel::kCities; ++k) {
        const QString x = Villes(k, VillesColumn::X).text(), y = Villes(k, VillesColumn::Y).text();
        // Entry k must stay city k: the list ends at the first hidden city.
        if (x == u"-" || y == u"-") break;
        LVille->addItem(zel::cityNumeral(k) + QStringLiteral(" - ") + x + u',' + y);
    }
    if (LVille->count() > 0) LVille->setCurrentIndex(0);

    const QStringList& noms = NomsUnites();
    for (int i = 0; i < zel::kUnitKinds; ++i) {
        ChU[i]->setText(noms[i]);
        // Runs the guard.
        if (Unites(i, UnitesColumn::Army).text() == u"oui") ChU[i]->setChecked(true);
    }

    const Place place = PlaceFenetre(this, Ligne::FAttaque);
    LeftOuverture = place.left;
    TopOuverture = place.top;

    show();
    if (optionOn(Ligne::FAttaque, Colonne::ToujoursVisible)) SetOnTop(this, Ordre::Topmost);
    Reinitialise(QString());
}

void FAttaque::TCoor_GotFocus() {
    // Typing replaces the previous target.
    TCoor->selectWhole();
}

void FAttaque::TCoor_KeyPress(int& key) {
    // The keypad's decimal key separates the two coordinates.
    if (key == '.') key = ',';
    if (key != 13) return;
    key = 0;
    Calcule();
}

void FAttaque::Calcule() {
    const zel::Target cible = zel::ReadTarget(TCoor->text());
    switch (zel::CheckTarget(cible)) {
    case zel::TargetCheck::BadX:
        MsgBox(QStringLiteral("Coordonnée X incorrecte"));
        return;
    case zel::TargetCheck::BadY:
        MsgBox(QStringLiteral("Coordonnée Y incorrecte"));
        return;
    case zel::TargetCheck::Ok:
        break;
    }

    const int k = LVille->currentIndex();
    if (k < 0) {
        MsgBox(QStringLiteral("Aucune ville de départ : renseignez les coordonnées de la ville I "
                              "dans les paramètres."));
        return;
    }
    const auto d = zel::Distance(Villes(k, VillesColumn::X).number(),
                                 Villes(k, VillesColumn::Y).number(), cible);
    if (!d) {
        // Only a negative Y of hundreds of digits gets here: no distance to show.
        MsgBox(QStringLiteral("Coordonnée Y incorrecte"));
        return;
    }
    LDist->setText(zel::DistanceText(*d));

    TMili->setText(HMS(zel::TravelTime(allure(zel::kMilitia), *d)));

    QList<zel::Pace> armee;
    for (int u = 0; u < zel::kUnitKinds; ++u)
        if (ChU[u]->isChecked()) armee.append(allure(u));
    TArm->setText(HMS(zel::TravelTime(zel::ArmyPace(armee), *d)));

    TCoor->selectWhole();
    if (!CalculeOrdre()) RetirePlan();
}

bool FAttaque::CalculeOrdre() {
    const auto plan = zel::PlanLaunch(TMili->text(), TArm->text());
    if (!plan) return false;
    MiliciensEnPremier = plan->militiaFirst;
    if (MiliciensEnPremier) {
        LOrdre->setText(QStringLiteral("Les miliciens en 1er"));
        BLancer->setText(QStringLiteral("LANCER miliciens"));
    } else {
        LOrdre->setText(QStringLiteral("L'armée en 1er."));
        BLancer->setText(QStringLiteral("LANCER armée"));
    }
    T->setText(zel::EcritTemps(plan->wait));
    BLancer->setEnabled(true);
    return true;
}

void FAttaque::RetirePlan() {
    // Travel times or a wait of a day or more cannot be planned; the plan of
    // the previous target must not stay beside them.
    LOrdre->clear();
    T->clear();
    if (BLancer->isEnabled()) BLancer->setText(QString());
}

void FAttaque::BLancer_Click() {
    const auto attente = zel::LitTemps(T->text());
    if (!attente) return; // no plan yet: nothing to count down

    BLancer->setText(QStringLiteral("Attente pour ") +
                     (MiliciensEnPremier ? QStringLiteral("armée") : QStringLiteral("miliciens")));
    BLancer->setEnabled(false);
    SecondesTotal = *attente;
    // A relaunch counts its own wait: the bar and the final count start again.
    SecondesEcoulees = 0;
    setLargeurLJ(0);
    // The cues are readied now, so that they sound without delay.
    PrepareSon(QStringLiteral("2emeVague15"), -1);
    if (optionOn(Ligne::FAttaque, Colonne::Son)) PrepareSon(QStringLiteral("2emeVague"), -1);
    if (optionOn(Ligne::FAttaque, Colonne::Message)) PrepareMsgBox();
    const qint64 maintenant = zel::platform().trueClockMs();
    if (SecondesTotal == 0) {
        // Nothing to wait for: the second wave goes now.
        decompte_.stop();
        decompte_.setText(T->text(), maintenant);
        setLargeurLJ(kBarreLargeur);
        FinDecompte();
        return;
    }
    decompte_.start(T->text(), maintenant);
}

void FAttaque::Timer2_Timer() {
    // Every whole second that really passed since the last tick counts.
    const zel::Countdown::Tick tick = Timer2->tick();
    TReste->setText(decompte_.text());
    zel::Tray::changed();
    if (tick.seconds == 0 || tick.event == zel::Countdown::Event::Stopped) return;
    SecondesEcoulees = std::min(SecondesEcoulees + tick.seconds, SecondesTotal);
    setLargeurLJ(SecondesTotal > 0
                     ? int(std::floor(double(SecondesEcoulees) * kBarreLargeur / SecondesTotal))
                     : kBarreLargeur);

    if (tick.event == zel::Countdown::Event::Warning) {
        // The warning plays whatever the sound option says.
        JoueSon(QStringLiteral("2emeVague15"), -1);
        return;
    }
    if (tick.event == zel::Countdown::Event::End) FinDecompte();
}

void FAttaque::FinDecompte() {
    decompte_.stop();
    // The options are read now: a change made during the countdown counts.
    const bool message = optionOn(Ligne::FAttaque, Colonne::Message);
    const QString texte = QStringLiteral("Temps écoulé = ") + QString::number(SecondesEcoulees) +
                          QStringLiteral(" secondes\r\n\r\n") +
                          (MiliciensEnPremier ? QStringLiteral("Lancer l'armée")
                                              : QStringLiteral("Lancer les miliciens")) +
                          u'.';
    QPointer<FAttaque> self(this);
    AnnonceFin(this, texte, message, message, [] {
        if (optionOn(Ligne::FAttaque, Colonne::Son)) JoueSon(QStringLiteral("2emeVague"), -1);
    });
    if (!self) return;
    Reinitialise(QString());
}

void FAttaque::LStop_Click() {
    Reinitialise(QStringLiteral("LStop"));
}

void FAttaque::Reinitialise(const QString& origine) {
    if (origine.isEmpty()) {
        LDist->clear();
        TMili->clear();
        TArm->clear();
        T->clear();
        decompte_.stop();
        decompte_.setText(QString(), zel::platform().trueClockMs());
        LOrdre->clear();
        BLancer->setText(QString()); // its enabled state stays
    } else {
        CalculeOrdre();
    }
    setLargeurLJ(0);
    SecondesEcoulees = 0;
    decompte_.stop();
    TCoor->setFocus();
    TCoor->selectWhole();
}

void FAttaque::ChU_Click(int i) {
    if (!ChU[i]->isChecked() || Unites(i, UnitesColumn::ConstantTime).text() != u"0") return;
    MsgBox(QStringLiteral("Vous ne pouvez pas sélectionner cette unité sans en avoir renseigné "
                          "les temps dans les paramètres"));
    ChU[i]->setChecked(false); // runs the guard again, which lets it be
}

void FAttaque::setLargeurLJ(int twips) {
    largeurLJ_ = twips;
    placeTwips(LJ, kBarreLeft, kBarreTop, twips, kBarreHauteur);
}

void FAttaque::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_Unload();
}

void FAttaque::Form_Unload() {
    // A running countdown ends with the window, silently.
    decompte_.stop();
    SauvePlace(this, Ligne::FAttaque, {LeftOuverture, TopOuverture});
}

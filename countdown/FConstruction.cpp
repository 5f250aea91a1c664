#include "FConstruction.h"

#include "Image.h"
#include "ImageAccessible.h"
#include "annonce.h"
#include "forms.h"
#include "keptfile.h"
#include "look.h"
#include "pictures.h"
#include "savefile.h"
#include "secondtimer.h"
#include "textbox.h"
#include "tray.h"
#include "twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <iterator>
#include <map>
#include <string_view>
#include <utility>

using namespace bZel;
using zel::placeTwips;

namespace {

constexpr int kLargeur = 2625;                      // window width, twips
constexpr int kHautLigne[] = {330, 630, 930, 1230}; // label tops of the city rows
static_assert(std::size(kHautLigne) == zel::kCities);
constexpr int kHauteurSansVille = 330; // city I hidden: the title strip alone
// A countdown taken up at the start readies its cues this many seconds
// before its end, not at the start: the sound facility is not loaded for
// countdowns that have long to go.
constexpr int kAvanceSon = 120;

const QString kInfoBulle[2] = {QStringLiteral("Construction"), QStringLiteral("Formation")};

const QString kBulleOr =
    QStringLiteral("Démarrer/Arrêter le chronomètre pour la récolte d'or (15mn)");
const QString kBulleLibre = QStringLiteral("Décompte libre");
const QString kTitreLibre = QStringLiteral("Décompte libre");
// The lines, at the start, for the two countdowns that end with a cue alone.
const QString kFinOr = QStringLiteral("Fin du chronomètre pour la récolte d'or");
const QString kFinLibre = QStringLiteral("Fin du décompte libre");

// Dark bronze: reads as a frame against both the white rows and the gold end
// of the title strip.
const QColor kBordure{110, 82, 20};

QString image(const char* file) {
    return QStringLiteral(":/pictures/") + QLatin1String(file);
}

// The images of the title strip; the hidden ones only hold the pictures the
// stopwatch and the free countdown switch between.
struct ImagePlace {
    const char* name;
    int left, top, width, height; // twips
    const char* picture;
    bool button; // shown, with the hand pointer and a tooltip
    const char* tip;
};
// clang-format off
const ImagePlace kImages[] = {
    // name         Left   Top  Width Height picture             button tooltip
    {"LTitre",         0,    0,  2625,  270, "titre.svg",        true,  ""},
    {"IAttaque",      30,   15,   240,  240, "attaque.svg",      true,  "Fenêtre d'attaque"},
    {"IOr(0)",       360,   15,   240,  240, "or.svg",           true,  "Démarrer/Arrêter le chronomètre pour la récolte d'or (15mn)"},
    {"IOr(1)",        60, 1680,   240,  240, "or_marche.svg",    false, ""},
    {"IOr(2)",       300, 1680,   240,  240, "or.svg",           false, ""},
    {"ILibre(0)",    660,   15,   240,  240, "libre.svg",        true,  "Décompte libre"},
    {"ILibre(1)",   1380, 1680,   240,  240, "libre_marche.svg", false, ""},
    {"ILibre(2)",   1680, 1680,   240,  240, "libre.svg",        false, ""},
    {"ITransport",  1740,   15,   240,  240, "transport.svg",    true,  "Fenêtre de transport"},
    {"IParam",      2070,   30,   240,  240, "param.svg",        true,  "Paramètres"},
    {"IFermer",     2340,   15,   240,  240, "fermer.svg",       true,  "Fermer"},
};
// clang-format on
// What a screen reader calls each button of the strip; its tooltip is read
// as its description.
const std::pair<const char*, const char*> kNomsAccessibles[] = {
    {"IAttaque", "Attaque"},     {"IOr(0)", "Chronomètre d'or"}, {"ILibre(0)", "Décompte libre"},
    {"ITransport", "Transport"}, {"IParam", "Paramètres"},       {"IFermer", "Fermer"},
};
const char* const kIOr[3] = {"IOr(0)", "IOr(1)", "IOr(2)"};
const char* const kILibre[3] = {"ILibre(0)", "ILibre(1)", "ILibre(2)"};

// The thin fixed border the platform would draw around a window without a
// title bar; it lies above the controls and lets the mouse through.
class Bordure : public QWidget {
public:
    explicit Bordure(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Bordure"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(kBordure, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

FConstruction::FConstruction(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(zel::nom(Fenetre::FConstruction));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ZeL"));
    setWindowIcon(zel::iconOf(image("icon.svg")));
    // Only the free countdown warns before its end.
    decomptes_[zel::kDecompteLibre] = zel::Countdown(zel::Countdown::Warning::At15s);
    for (int k = 0; k < zel::kDecomptes; ++k)
        decomptes_[k].onChange = [this, k] {
            Montre(k);
            GardeDecompte(k);
        };
    creeControles();
    Form_Load();
    creeZone();
}

// The icon in the desktop's notification area: the strip's own launcher, and
// the countdown that ends next without opening a window.
void FConstruction::creeZone() {
    auto* zone = new zel::Tray(this, {.forward = [] { zel::forms::show(Fenetre::FConstruction); },
                                      .attack = [this] { IAttaque_Click(); },
                                      .transport = [this] { ITransport_Click(); },
                                      .params = [this] { IParam_Click(); },
                                      .quit = [this] { IFermer_Click(); }});
    zone->addSource(this, [this] {
        std::vector<zel::RunningCountdown> enCours;
        for (int k = 0; k < zel::kDecomptes; ++k) {
            if (!decomptes_[k].running()) continue;
            const QString nom = k == zel::kDecompteOr ? QStringLiteral("Récolte d'or")
                                : k == zel::kDecompteLibre
                                    ? kTitreLibre
                                    : kInfoBulle[k % zel::kBoxesPerCity] +
                                          QStringLiteral(" ville ") +
                                          QString::number(k / zel::kBoxesPerCity + 1);
            enCours.push_back({nom, decomptes_[k].text()});
        }
        return enCours;
    });
}

void FConstruction::creeControles() {
    setFont(zel::verdana(9));
    zel::setBackground(this, zel::colours::white);
    zel::setTextColor(this, zel::colours::darkBlue);
    placeTwips(this, 19530, 1770, 3735, 2205);
    creeBandeau();
    creeVilles();
    bordure_ = new Bordure(this);
    bordure_->setGeometry(rect());
    bordure_->raise();
}

void FConstruction::creeBandeau() {
    std::map<std::string_view, zel::Image*> images;
    for (const ImagePlace& p : kImages) {
        auto* control = new zel::Image(::image(p.picture), this);
        control->setObjectName(QLatin1String(p.name));
        placeTwips(control, p.left, p.top, p.width, p.height);
        if (p.button) {
            control->setToolTip(QString::fromUtf8(p.tip));
            control->setCursor(zel::handCursor());
        } else {
            control->hide();
        }
        images[p.name] = control;
    }
    zel::installImageAccessibility();
    for (const auto& [name, accessible] : kNomsAccessibles)
        images[name]->setAccessibleName(QString::fromUtf8(accessible));
    LTitre = images["LTitre"];
    IAttaque = images["IAttaque"];
    ITransport = images["ITransport"];
    IParam = images["IParam"];
    IFermer = images["IFermer"];
    for (int i = 0; i < 3; ++i) {
        IOr[i] = images[kIOr[i]];
        ILibre[i] = images[kILibre[i]];
    }
    LTitre->lower(); // behind everything else on the strip

    auto* titre = new QLabel(QStringLiteral("ZEL"), this);
    titre->setObjectName(QStringLiteral("zL(4)"));
    titre->setAlignment(Qt::AlignCenter);
    titre->setFont(zel::verdana(9, true));
    zel::setTextColor(titre, Qt::black);
    placeTwips(titre, 1095, 15, 435, 210);
    titre->adjustSize(); // sizes itself to its text, from its Left and Top
    // The strip under the title still takes the drag.
    titre->setAttribute(Qt::WA_TransparentForMouseEvents);
    zL[4] = titre;

    connect(LTitre, &zel::Image::mouseDown, this, &FConstruction::Ltitre_MouseDown);
    connect(LTitre, &zel::Image::mouseMove, this, &FConstruction::Ltitre_MouseMove);
    connect(LTitre, &zel::Image::mouseUp, this, &FConstruction::Ltitre_MouseUp);
    connect(IAttaque, &zel::Image::clicked, this, &FConstruction::IAttaque_Click);
    connect(ITransport, &zel::Image::clicked, this, &FConstruction::ITransport_Click);
    connect(IParam, &zel::Image::clicked, this, &FConstruction::IParam_Click);
    connect(IFermer, &zel::Image::clicked, this, &FConstruction::IFermer_Click);
    for (int i = 0; i < 3; ++i) {
        connect(IOr[i], &zel::Image::clicked, this, [this, i] { IOr_Click(i); });
        connect(ILibre[i], &zel::Image::clicked, this, [this, i] { ILibre_Click(i); });
    }

    auto timer = [this](const char* name, int k) {
        auto* t = new zel::SecondTimer(decomptes_[k], this);
        t->setObjectName(QString::fromLatin1(name));
        return t;
    };
    TimerOr = timer("TimerOr", zel::kDecompteOr);
    TimerLibre = timer("TimerLibre", zel::kDecompteLibre);
    connect(TimerOr, &zel::SecondTimer::due, this, &FConstruction::TimerOr_Timer);
    connect(TimerLibre, &zel::SecondTimer::due, this, &FConstruction::TimerLibre_Timer);
}

void FConstruction::creeVilles() {
    // Indices of the "C" and "F" labels of each row, as laid out.
    static const int labelC[] = {0, 3, 6, 10};
    static const int labelF[] = {1, 2, 5, 9};
    static_assert(std::size(labelC) == zel::kCities && std::size(labelF) == zel::kCities);
    for (int k = 0; k < zel::kCities; ++k) {
        auto* ville = new QLabel(zel::cityNumeral(k), this);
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

    for (int i = 0; i < zel::kCityBoxes; ++i) {
        auto* box = new zel::TextBox(this);
        box->setObjectName(QStringLiteral("T(%1)").arg(i));
        box->setAlignment(Qt::AlignCenter);
        box->setFont(zel::timeFont(zel::verdana(8.25)));
        box->setToolTip(kInfoBulle[i % zel::kBoxesPerCity]);
        box->setFocusPolicy(Qt::ClickFocus);
        zel::setBackground(box, zel::colours::white);
        zel::setTextColor(box, zel::colours::darkBlue);
        placeTwips(box, i % zel::kBoxesPerCity == 0 ? 540 : 1680,
                   kHautLigne[i / zel::kBoxesPerCity] - 30, 855, 255);
        box->onKeyPress = [this, i](int& key) { T_KeyPress(i, key); };
        connect(box, &zel::TextBox::clicked, this, [this, i] { T_Click(i); });
        // The box shows its countdown's text, and what is typed or pasted
        // into it is the countdown's text: a time pasted with the mouse while
        // it runs is where it goes on from, a whole second from now.
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString& texte) {
            decomptes_[i].setText(texte, zel::platform().trueClockMs());
        });
        T[i] = box;

        auto* timer = new zel::SecondTimer(decomptes_[i], this);
        timer->setObjectName(QStringLiteral("Timer1(%1)").arg(i));
        connect(timer, &zel::SecondTimer::due, this, [this, i] { Timer1_Timer(i); });
        Timer1[i] = timer;
    }
    for (int i = 1; i < zel::kCityBoxes; ++i)
        setTabOrder(T[i - 1], T[i]);
}

void FConstruction::Form_Load() {
    if (optionOn(Ligne::FConstruction, Colonne::ToujoursVisible)) SetOnTop(this, Ordre::Topmost);

    int k = 0;
    for (; k < zel::kCities; ++k) {
        const QString x = Villes(k, VillesColumn::X).text(), y = Villes(k, VillesColumn::Y).text();
        if (x == u"-" || y == u"-") break;
        const QString coord = x + u',' + y;
        LVille[k]->setToolTip(coord);
        zel::TextBox* construction = T[zel::kBoxesPerCity * k];
        zel::TextBox* formation = T[zel::kBoxesPerCity * k + 1];
        construction->setToolTip(QStringLiteral("Temps restant de construction pour ") + coord);
        construction->setFocusPolicy(Qt::StrongFocus);
        formation->setToolTip(QStringLiteral("Temps restant de formation pour ") + coord);
        formation->setFocusPolicy(Qt::StrongFocus);
    }
    villesAffichees_ = k;

    const int hauteur = k > 0 ? kHautLigne[k - 1] + 300 : kHauteurSansVille;
    setFixedSize(zel::twipsToPx(kLargeur), zel::twipsToPx(hauteur));
    const Place place = PlaceFenetre(this, Ligne::FConstruction);
    LeftOuverture = place.left;
    TopOuverture = place.top;
    ReprendDecomptes();
}

void FConstruction::T_Click(int i) {
    decomptes_[i].stop();
    T[i]->selectWhole();
}

void FConstruction::T_KeyPress(int i, int& key) {
    if (decomptes_[i].running()) T_Click(i);
    if (key == '.') key = ':'; // the keypad's decimal key types the separator
    if (key != 13) return;

    const QString temps = zel::NormaliseTemps(decomptes_[i].text());
    if (temps.isEmpty()) {
        T[i]->clear();
        T_Click(i);
        return;
    }
    key = 0;
    decomptes_[i].start(temps, zel::platform().trueClockMs());
    PrepareFin(i);
}

void FConstruction::Timer1_Timer(int i) {
    // Every whole second that really passed since the last tick is taken
    // off; a text that no longer reads as a time makes it idle, text kept.
    RetientGarde();
    const zel::Countdown::Tick tick = Timer1[i]->tick();
    Montre(i);
    if (tick.event != zel::Countdown::Event::End) {
        LacheGarde();
        return;
    }
    // Shown red; its box asked for first, then its cue, then kept as ended,
    // all before the box waits for the player, who may leave it open long.
    const bool message = optionOn(Ligne::FConstruction, Colonne::Message);
    AnnonceFin(this, MessageFin(i), message, message, [this, i] {
        if (optionOn(Ligne::FConstruction, Colonne::Son)) JoueSon(QString(), i);
        LacheGarde();
    });
    if (isMinimized()) showNormal();
}

QString FConstruction::MessageFin(int i) const {
    return QStringLiteral("Fin de ") +
           (i % zel::kBoxesPerCity == 0 ? QStringLiteral("Construction")
                                        : QStringLiteral("Formation")) +
           QStringLiteral(" pour la ville ") + u' ' + QString::number(i / zel::kBoxesPerCity + 1);
}

// Gold stopwatch: the remaining time is the tooltip of its button.

void FConstruction::IOr_Click(int) {
    zel::Countdown& decompte = decomptes_[zel::kDecompteOr];
    if (decompte.running()) {
        decompte.stop();
        return;
    }
    decompte.start(QStringLiteral("0:15:00"), zel::platform().trueClockMs());
    PrepareFin(zel::kDecompteOr);
}

void FConstruction::TimerOr_Timer() {
    const zel::Countdown::Tick tick = TimerOr->tick();
    Montre(zel::kDecompteOr);
    if (tick.event != zel::Countdown::Event::End) return;
    AnnonceFin(this, kFinOr, optionOn(Ligne::FConstruction, Colonne::Message), false,
               [] { JoueSon(QStringLiteral("FinOr"), -1); });
}

// Free countdown: the time and the message are asked for; the countdown runs
// from the moment the time is given, while the message is still being asked.

void FConstruction::ILibre_Click(int) {
    zel::Countdown& decompte = decomptes_[zel::kDecompteLibre];
    if (decompte.running()) {
        decompte.stop();
        return;
    }
    const QString temps = zel::NormaliseTemps(
        InputBox(QStringLiteral("Entrez le temps à décompter sous la forme h:mm:ss"), kTitreLibre));
    if (temps.isEmpty()) return;
    decompte.start(temps, zel::platform().trueClockMs());
    PrepareFin(zel::kDecompteLibre);
    // A countdown shorter than this box stays open ends meanwhile with the
    // message stored before; the one typed here waits for a later end.
    MessageLibre =
        InputBox(QStringLiteral("Message à afficher à la fin du décompte :"), kTitreLibre);
    GardeDecompte(zel::kDecompteLibre);
}

void FConstruction::TimerLibre_Timer() {
    RetientGarde();
    const zel::Countdown::Tick tick = TimerLibre->tick();
    Montre(zel::kDecompteLibre);
    if (tick.event != zel::Countdown::Event::End) {
        LacheGarde();
        if (tick.event == zel::Countdown::Event::Warning) JoueSon(QStringLiteral("FinLibre15"), -1);
        return;
    }
    const bool boite = !MessageLibre.isEmpty();
    const QString texte = boite ? MessageLibre : kFinLibre;
    AnnonceFin(this, texte, optionOn(Ligne::FConstruction, Colonne::Message), boite, [this] {
        JoueSon(QStringLiteral("FinLibre"), -1);
        LacheGarde();
    });
    if (boite) MessageLibre.clear();
}

// Each countdown on its controls: a city box shows its text, white when idle,
// light orange while it runs, red once it has ended; a button shows the time
// left as its tooltip and its running picture while it runs, and is idle
// otherwise (it is idle again once it has ended).

void FConstruction::Montre(int k) {
    const zel::Countdown& decompte = decomptes_[k];
    zel::Tray::changed();
    if (sonEnAttente_[k]) ReadieAvantFin(k);
    if (k < zel::kCityBoxes) {
        if (T[k]->text() != decompte.text()) T[k]->setText(decompte.text());
        const QColor couleur = decompte.running() ? zel::colours::lightOrange
                               : decompte.ended() ? zel::colours::red
                                                  : zel::colours::white;
        if (zel::background(T[k]) != couleur) zel::setBackground(T[k], couleur);
        Timer1[k]->follow();
        return;
    }
    const bool libre = k == zel::kDecompteLibre;
    const auto& images = libre ? ILibre : IOr;
    images[0]->changeToolTip(decompte.running() ? decompte.text() : libre ? kBulleLibre : kBulleOr);
    images[0]->setPicture(images[decompte.running() ? 1 : 2]->picture());
    (libre ? TimerLibre : TimerOr)->follow();
}

// Dragging by the title strip, with any button and no limit to the screen:
// the window follows the pointer, which keeps the spot of the strip it grabbed.
// Where the window system places windows itself (Wayland), it is asked to
// move the window instead.

void FConstruction::Ltitre_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y) {
    if (zel::platform().moveBySystem(this)) return;
    Deplacement = true;
    XClic = x;
    YClic = y;
}

void FConstruction::Ltitre_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, float x, float y) {
    if (!Deplacement) return;
    zel::moveTwips(this, zel::leftTwips(this) + (x - XClic), zel::topTwips(this) + (y - YClic));
}

void FConstruction::Ltitre_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, float, float) {
    Deplacement = false;
}

// The launcher: each window exists once, is brought forward when open, and
// starts afresh after it was closed.

void FConstruction::IAttaque_Click() {
    zel::forms::show(Fenetre::FAttaque);
}

void FConstruction::ITransport_Click() {
    zel::forms::show(Fenetre::FTransport);
}

void FConstruction::IParam_Click() {
    zel::forms::show(Fenetre::FParam);
}

void FConstruction::IFermer_Click() {
    // Only this image saves the place; it writes the file only when the
    // window has moved since it was loaded.
    SauvePlace(this, Ligne::FConstruction, {LeftOuverture, TopOuverture});
    close();
}

void FConstruction::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_Unload();
}

void FConstruction::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (bordure_) bordure_->setGeometry(rect());
}

// The countdowns kept across runs.

void FConstruction::ReprendDecomptes() {
    // No file: the countdowns start empty. A file that cannot be read is put
    // aside, said once, and the countdowns start empty.
    const zel::KeptRead lu = zel::readKeptFile(CheminDecomptes(), zel::platform().wallClockMs());
    if (!lu.message.isEmpty()) QTimer::singleShot(0, this, [texte = lu.message] { MsgBox(texte); });
    if (!lu.kept) return;

    const zel::KeptMoment maintenant = zel::keptMomentNow();
    QStringList finis; // what ended while the program was not running
    bool change = lu.dropped > 0;
    enReprise_ = true;
    for (int k = 0; k < zel::kDecomptes; ++k) {
        if (!(*lu.kept)[k]) continue;
        const zel::KeptCountdown& garde = *(*lu.kept)[k];
        // The box of a city no longer shown cannot be seen or reached.
        if (k < zel::kCityBoxes && k / zel::kBoxesPerCity >= villesAffichees_) {
            change = true;
            continue;
        }
        const zel::Resumed ou = zel::resumeKeptCountdown(garde, maintenant);
        if (ou.ended && !garde.ended) {
            change = true;
            if (k == zel::kDecompteOr)
                finis << kFinOr;
            else if (k == zel::kDecompteLibre)
                finis << (garde.message.isEmpty() ? kFinLibre : garde.message);
            else if (optionOn(Ligne::FConstruction, Colonne::Message))
                finis << MessageFin(k);
        }
        if (ou.ended && k >= zel::kCityBoxes) continue; // the button stays idle
        Reprend(k, garde, ou);
        // Kept again from now when it was kept in another boot (or before
        // the boot was kept), so that the next start counts from here. Within
        // one boot the line stays: its wall time may be the right one, should
        // the wall clock be wrong now.
        const bool ailleurs = !garde.ended && !zel::keptInThisBoot(garde, maintenant);
        gardes_[k] = ou.ended || ailleurs ? EtatDecompte(k) : garde;
        change = change || ailleurs;
    }
    enReprise_ = false;
    if (change) EcritDecomptes();
    // Once, when the window is on the screen; no cue at the start.
    if (!finis.isEmpty())
        QTimer::singleShot(0, this,
                           [this, texte = finis.join(QStringLiteral("\r\n")),
                            notice = optionOn(Ligne::FConstruction, Colonne::Message)] {
                               AnnonceFin(this, texte, notice, true);
                           });
}

void FConstruction::PrepareFin(int k) {
    if (k < zel::kCityBoxes) {
        // With the sound option off nothing is loaded (turned on meanwhile,
        // the cue is read at the end).
        if (optionOn(Ligne::FConstruction, Colonne::Son)) PrepareSon(QString(), k);
        if (optionOn(Ligne::FConstruction, Colonne::Message)) PrepareMsgBox();
    } else if (k == zel::kDecompteOr) {
        PrepareSon(QStringLiteral("FinOr"), -1);
    } else {
        PrepareSon(QStringLiteral("FinLibre15"), -1);
        PrepareSon(QStringLiteral("FinLibre"), -1);
        PrepareMsgBox();
    }
}

void FConstruction::Reprend(int k, const zel::KeptCountdown& garde, const zel::Resumed& ou) {
    zel::Countdown& decompte = decomptes_[k];
    if (ou.ended) {
        // A city box, red: 0:00:00, or what the player had typed over it.
        decompte.markEnded(garde.ended ? garde.text : QStringLiteral("0:00:00"));
        return;
    }
    // A countdown that goes on has its cues readied once the window is on the
    // screen, not during the start, and only once it nears its end.
    if (ou.seconds <= kAvanceSon)
        QTimer::singleShot(0, this, [this, k] { PrepareFin(k); });
    else
        sonEnAttente_[k] = true;
    if (k == zel::kDecompteLibre) MessageLibre = garde.message;
    decompte.start(zel::EcritTemps(ou.seconds), zel::platform().trueClockMs(), ou.msIntoSecond);
}

void FConstruction::ReadieAvantFin(int k) {
    const zel::Countdown& decompte = decomptes_[k];
    // Stopped, ended or started again by the player: no longer waiting (a
    // start readies its cues itself).
    if (!decompte.running()) {
        sonEnAttente_[k] = false;
        return;
    }
    const std::optional<int> reste = zel::LitTemps(decompte.text());
    if (reste && *reste > kAvanceSon) return;
    sonEnAttente_[k] = false;
    PrepareFin(k);
}

std::optional<zel::KeptCountdown> FConstruction::EtatDecompte(int k) const {
    const zel::KeptMoment maintenant = zel::keptMomentNow();
    auto garde = zel::keptOf(decomptes_[k], k < zel::kCityBoxes, maintenant);
    if (garde && k == zel::kDecompteLibre) garde->message = MessageLibre;
    return garde;
}

void FConstruction::GardeDecompte(int k) {
    if (enReprise_) return;
    if (gardeRetenue_) {
        gardeEnAttente_ = k;
        return;
    }
    const auto etat = EtatDecompte(k);
    if (etat == gardes_[k]) return;
    gardes_[k] = etat;
    EcritDecomptes();
}

void FConstruction::RetientGarde() {
    gardeRetenue_ = true;
}

void FConstruction::LacheGarde() {
    gardeRetenue_ = false;
    const int k = std::exchange(gardeEnAttente_, -1);
    if (k >= 0) GardeDecompte(k);
}

void FConstruction::EcritDecomptes() {
    const QString chemin = CheminDecomptes();
    const QString raison = zel::saveWhole(chemin, zel::writeKeptCountdowns(gardes_));
    // Said once: the countdowns go on, they only cannot come back after the end.
    if (raison.isEmpty() || gardeEnEchec_) return;
    gardeEnEchec_ = true;
    MsgBox(QStringLiteral("Impossible d'enregistrer les décomptes en cours :\r\n%1\r\n(%2)\r\n"
                          "Ils ne reprendront pas au prochain démarrage de ZeL.")
               .arg(QDir::toNativeSeparators(chemin), raison));
}

void FConstruction::Form_Unload() {
    // The program ends at once: the other windows do not run their closing
    // steps, running countdowns stop silently.
    for (zel::SecondTimer* timer : Timer1)
        timer->stop();
    TimerOr->stop();
    TimerLibre->stop();
    zel::platform().endProgram(0);
}

#include "FConstruction.h"

#include "Image.h"
#include "ImageAccessible.h"
#include "forms.h"
#include "look.h"
#include "pictures.h"
#include "savefile.h"
#include "secondtimer.h"
#include "textbox.h"
#include "twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <map>
#include <string_view>
#include <utility>

using namespace bZel;
using zel::placeTwips;

namespace {

constexpr int kLargeur = 2625;                       // window width, twips
constexpr int kHautLigne[4] = {330, 630, 930, 1230}; // label tops of the city rows
constexpr int kHauteurSansVille = 330;               // city I hidden: the title strip alone

const QString kInfoBulle[2] = {QStringLiteral("Construction"), QStringLiteral("Formation")};

const QString kBulleOr =
    QStringLiteral("Démarrer/Arrêter le chronomètre pour la récolte d'or (15mn)");
const QString kBulleLibre = QStringLiteral("Décompte libre");
const QString kTitreLibre = QStringLiteral("Décompte libre");
// The lines, at the start, for the two countdowns that end with a cue alone.
const QString kFinOr = QStringLiteral("Fin du chronomètre pour la récolte d'or");
const QString kFinLibre = QStringLiteral("Fin du décompte libre");
// Larger than any file of kept countdowns: not one of them.
constexpr qint64 kTailleDecomptesMax = 64 * 1024;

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
    creeControles();
    Form_Load();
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

    auto timer = [this](const char* name) {
        auto* t = new zel::SecondTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        return t;
    };
    TimerOr = timer("TimerOr");
    TimerLibre = timer("TimerLibre");
    connect(TimerOr, &QTimer::timeout, this, &FConstruction::TimerOr_Timer);
    connect(TimerLibre, &QTimer::timeout, this, &FConstruction::TimerLibre_Timer);
}

void FConstruction::creeVilles() {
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
        // A time pasted with the mouse while the countdown runs: it goes on
        // from that text, a whole second from now.
        connect(box, &QLineEdit::textEdited, this, [this, i] {
            if (!Timer1[i]->isActive()) return;
            Timer1[i]->start();
            GardeDecompte(i);
        });
        T[i] = box;

        auto* timer = new zel::SecondTimer(this);
        timer->setObjectName(QStringLiteral("Timer1(%1)").arg(i));
        connect(timer, &QTimer::timeout, this, [this, i] { Timer1_Timer(i); });
        Timer1[i] = timer;
    }
    for (int i = 1; i < 8; ++i)
        setTabOrder(T[i - 1], T[i]);
}

void FConstruction::Form_Load() {
    if (Fenetres(Ligne::FConstruction, Colonne::ToujoursVisible).number() != 0)
        SetOnTop(this, Ordre::Topmost);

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
    const Place place = PlaceFenetre(this, Ligne::FConstruction);
    LeftOuverture = place.left;
    TopOuverture = place.top;
    ReprendDecomptes();
}

void FConstruction::T_Click(int i) {
    Timer1[i]->stop();
    zel::setBackground(T[i], zel::colours::white);
    T[i]->selectWhole();
    GardeDecompte(i);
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
    PrepareFin(i);
    GardeDecompte(i);
}

void FConstruction::Timer1_Timer(int i) {
    // Every whole second that really passed since the last tick is taken off.
    const int secondes = Timer1[i]->secondsPassed();
    if (secondes == 0) return;
    const QString reste = zel::RetireSecondes(T[i]->text(), secondes);
    if (reste.isEmpty()) {
        // The text was changed without the keyboard (pasted with the mouse) and
        // no longer reads as a time: the countdown becomes idle, text kept.
        Timer1[i]->stop();
        zel::setBackground(T[i], zel::colours::white);
        GardeDecompte(i);
        return;
    }
    T[i]->setText(reste);
    if (reste != u"0:00:00") return;

    Timer1[i]->stop();
    zel::setBackground(T[i], zel::colours::red);
    // Kept as ended before the message, which may stay open for long.
    GardeDecompte(i);
    if (Fenetres(Ligne::FConstruction, Colonne::Son).number() == 1) JoueSon(QString(), i);
    if (Fenetres(Ligne::FConstruction, Colonne::Message).number() == 1) MsgBox(MessageFin(i));
    if (isMinimized()) showNormal();
}

QString FConstruction::MessageFin(int i) const {
    return QStringLiteral("Fin de ") +
           (i % 2 == 0 ? QStringLiteral("Construction") : QStringLiteral("Formation")) +
           QStringLiteral(" pour la ville ") + u' ' + QString::number(i / 2 + 1);
}

// Gold stopwatch: the remaining time is the tooltip of its button.

void FConstruction::IOr_Click(int) {
    if (TimerOr->isActive()) {
        TimerOr->stop();
        IOr[0]->changeToolTip(kBulleOr);
        IOr[0]->setPicture(IOr[2]->picture());
    } else {
        IOr[0]->changeToolTip(QStringLiteral("0:15:00"));
        TimerOr->start();
        IOr[0]->setPicture(IOr[1]->picture());
        PrepareFin(zel::kDecompteOr);
    }
    GardeDecompte(zel::kDecompteOr);
}

void FConstruction::TimerOr_Timer() {
    const int secondes = TimerOr->secondsPassed();
    if (secondes == 0) return;
    const QString reste = zel::RetireSecondes(IOr[0]->toolTip(), secondes);
    if (reste.isEmpty()) { // cannot happen: only this window writes the tip
        IOr_Click(0);
        return;
    }
    IOr[0]->changeToolTip(reste);
    if (reste != u"0:00:00") return;
    IOr_Click(0);
    JoueSon(QStringLiteral("FinOr"), -1);
}

// Free countdown: the time and the message are asked for; the countdown runs
// from the moment the time is given, while the message is still being asked.

void FConstruction::ILibre_Click(int) {
    if (TimerLibre->isActive()) {
        TimerLibre->stop();
        ILibre[0]->changeToolTip(kBulleLibre);
        ILibre[0]->setPicture(ILibre[2]->picture());
        GardeDecompte(zel::kDecompteLibre);
        return;
    }
    const QString temps = zel::NormaliseTemps(
        InputBox(QStringLiteral("Entrez le temps à décompter sous la forme h:mm:ss"), kTitreLibre));
    if (temps.isEmpty()) return;
    ILibre[0]->changeToolTip(temps);
    TimerLibre->start();
    ILibre[0]->setPicture(ILibre[1]->picture());
    PrepareFin(zel::kDecompteLibre);
    GardeDecompte(zel::kDecompteLibre);
    // A countdown shorter than this box stays open ends meanwhile with the
    // message stored before; the one typed here waits for a later end.
    MessageLibre =
        InputBox(QStringLiteral("Message à afficher à la fin du décompte :"), kTitreLibre);
    GardeDecompte(zel::kDecompteLibre);
}

void FConstruction::TimerLibre_Timer() {
    const int secondes = TimerLibre->secondsPassed();
    if (secondes == 0) return;
    const QString avant = ILibre[0]->toolTip();
    const QString reste = zel::RetireSecondes(avant, secondes);
    if (reste.isEmpty()) {
        ILibre_Click(0);
        return;
    }
    ILibre[0]->changeToolTip(reste);
    // Heard once, on the tick that passes 15 seconds left, unless the same
    // tick ends the countdown.
    if (zel::Avertit15(avant, reste)) {
        JoueSon(QStringLiteral("FinLibre15"), -1);
        return;
    }
    if (reste != u"0:00:00") return;
    ILibre_Click(0);
    JoueSon(QStringLiteral("FinLibre"), -1);
    if (!MessageLibre.isEmpty()) {
        MsgBox(MessageLibre);
        MessageLibre.clear();
    }
}

// Dragging by the title strip, with any button and no limit to the screen:
// the window follows the pointer, which keeps the spot of the strip it grabbed.

void FConstruction::Ltitre_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y) {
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
    // No file, an unreadable or a malformed one: the countdowns start empty,
    // and the file is replaced at the next change.
    QFile file(CheminDecomptes());
    if (file.size() > kTailleDecomptesMax || !file.open(QIODevice::ReadOnly)) return;
    const auto lu = zel::readKeptCountdowns(file.read(kTailleDecomptesMax));
    file.close();
    if (!lu) return;

    const qint64 maintenant = zel::platform().wallClockMs();
    QStringList finis; // what ended while the program was not running
    bool change = false;
    for (int k = 0; k < zel::kDecomptes; ++k) {
        if (!(*lu)[k]) continue;
        const zel::KeptCountdown& garde = *(*lu)[k];
        // The box of a city no longer shown cannot be seen or reached.
        if (k < 8 && k / 2 >= villesAffichees_) {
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
            else if (Fenetres(Ligne::FConstruction, Colonne::Message).number() == 1)
                finis << MessageFin(k);
        }
        if (ou.ended && k >= 8) continue; // the button stays idle
        Reprend(k, ou, garde.message);
        // Kept at a later time than now (the clock was set back): it went on
        // from the time it was given, and is kept again from now.
        const bool future = !garde.ended && garde.startedMs > maintenant;
        gardes_[k] = ou.ended || future ? EtatDecompte(k) : garde;
        change = change || future;
    }
    if (change) EcritDecomptes();
    // Once, when the window is on the screen; no cue at the start.
    if (!finis.isEmpty())
        QTimer::singleShot(0, this,
                           [texte = finis.join(QStringLiteral("\r\n"))] { MsgBox(texte); });
}

void FConstruction::PrepareFin(int k) {
    if (k < 8) {
        // With the sound option off nothing is loaded (turned on meanwhile,
        // the cue is read at the end).
        if (Fenetres(Ligne::FConstruction, Colonne::Son).number() == 1) PrepareSon(QString(), k);
        if (Fenetres(Ligne::FConstruction, Colonne::Message).number() == 1) PrepareMsgBox();
    } else if (k == zel::kDecompteOr) {
        PrepareSon(QStringLiteral("FinOr"), -1);
    } else {
        PrepareSon(QStringLiteral("FinLibre15"), -1);
        PrepareSon(QStringLiteral("FinLibre"), -1);
        PrepareMsgBox();
    }
}

void FConstruction::Reprend(int k, const zel::Resumed& ou, const QString& message) {
    // A countdown that goes on has its cues readied once the window is on the
    // screen, not during the start.
    if (!ou.ended) QTimer::singleShot(0, this, [this, k] { PrepareFin(k); });
    const QString texte = zel::EcritTemps(ou.seconds);
    if (k < 8) {
        T[k]->setText(ou.ended ? QStringLiteral("0:00:00") : texte);
        zel::setBackground(T[k], ou.ended ? zel::colours::red : zel::colours::lightOrange);
        if (!ou.ended) Timer1[k]->startPartWay(ou.msIntoSecond);
    } else if (k == zel::kDecompteOr) {
        IOr[0]->changeToolTip(texte);
        TimerOr->startPartWay(ou.msIntoSecond);
        IOr[0]->setPicture(IOr[1]->picture());
    } else {
        ILibre[0]->changeToolTip(texte);
        TimerLibre->startPartWay(ou.msIntoSecond);
        ILibre[0]->setPicture(ILibre[1]->picture());
        MessageLibre = message;
    }
}

std::optional<zel::KeptCountdown> FConstruction::EtatDecompte(int k) const {
    const zel::SecondTimer* timer =
        k < 8 ? Timer1[k] : (k == zel::kDecompteOr ? TimerOr : TimerLibre);
    const QString texte =
        k < 8 ? T[k]->text() : (k == zel::kDecompteOr ? IOr[0] : ILibre[0])->toolTip();
    zel::KeptCountdown garde;
    if (!timer->isActive()) {
        if (k >= 8 || texte != u"0:00:00" || zel::background(T[k]) != zel::colours::red)
            return std::nullopt;
        garde.ended = true;
        return garde;
    }
    const auto secondes = zel::LitTemps(texte);
    if (!secondes) return std::nullopt;
    // The moment its current second began, on the wall clock.
    garde.startedMs = zel::platform().wallClockMs() - timer->sinceLastSecond();
    garde.seconds = *secondes;
    if (k == zel::kDecompteLibre) garde.message = MessageLibre;
    return garde;
}

void FConstruction::GardeDecompte(int k) {
    const auto etat = EtatDecompte(k);
    if (etat == gardes_[k]) return;
    gardes_[k] = etat;
    EcritDecomptes();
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

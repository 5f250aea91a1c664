#include "FTransport.h"

#include "bzel.h"
#include "forms.h"
#include "look.h"
#include "pictures.h"
#include "textbox.h"
#include "twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

using namespace bZel;
using zel::placeTwips;

namespace {

constexpr Ligne kFenetre = Ligne::FTransport; // the window's row of Fenetres

// Per-unit cost, rows in the order of the unit list: food, wood, ore, stone,
// consumption per hour.
constexpr int kCouts[12][5] = {
    {50, 150, 50, 0, 2},           // Unité de Ravitaillement
    {80, 100, 50, 0, 3},           // Milicien
    {100, 200, 150, 0, 5},         // Eclaireur
    {150, 500, 100, 0, 6},         // Fantassin
    {200, 150, 400, 0, 7},         // Paladin
    {300, 350, 300, 0, 9},         // Archer
    {1000, 600, 500, 0, 18},       // Cavalerie
    {2000, 500, 2500, 0, 35},      // Cavalerie lourde
    {600, 1500, 350, 0, 10},       // Wagon de ravitaillement
    {2500, 3000, 1800, 0, 50},     // Baliste
    {4000, 6000, 1500, 0, 100},    // Bélier
    {5000, 5000, 1200, 8000, 250}, // Catapulte
};

const QString kRessources[4] = {QStringLiteral("Nourriture"), QStringLiteral("Bois"),
                                QStringLiteral("Minerai"), QStringLiteral("Pierre")};

const QString kWagons = QStringLiteral("nb de wagons : ");

// Quantities are whole numbers written in full in TQ and read back from it;
// from 1E+15 on the number text turns to the exponent form and a double no
// longer holds every whole number, so a batch that large is refused.
constexpr double kLimite = 1e15;

void refuseTropGrand() {
    MsgBox(QStringLiteral("Nombre trop grand : la quantité à transporter ne peut pas dépasser ") +
               zel::GroupedText(kLimite - 1) + QStringLiteral("."),
           zel::MsgIcon::Stop);
}

double coutChoisi(const QComboBox* colonne) {
    return zel::LeadingNumber(colonne->currentText());
}

// The pasted text's lines. The paste area turns each line break of a pasted
// text (CR LF from the game on Windows, often LF elsewhere) into one of its
// own and gives it back as LF; each break, whatever its form, separates two
// lines, and a text without any is a single line.
QStringList lignesCollees(QString texte) {
    texte.remove(u',');
    // A page in French may group digits with no-break spaces; they read as
    // the blanks they look like.
    texte.replace(QChar(0x00A0), u' ');
    texte.replace(QChar(0x202F), u' ');
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(u'\r', u'\n');
    texte.replace(QChar::LineSeparator, u'\n');
    texte.replace(QChar::ParagraphSeparator, u'\n');
    texte.replace(u'\n', QStringLiteral("\r\n"));
    return Decoupe(texte, QStringLiteral("\r\n"));
}

} // namespace

FTransport::FTransport(QWidget* parent) : QWidget(parent, zel::forms::kCloseBoxOnly) {
    setObjectName(zel::nom(Fenetre::FTransport));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ZeL - Transport"));
    setWindowIcon(zel::iconOf(QStringLiteral(":/pictures/transport.svg")));
    creeControles();
    Form_Load();
}

void FTransport::creeControles() {
    setFont(zel::verdana(8.25));
    zel::setBackground(this, zel::colours::white);
    // The controls stay where they were laid out: the window keeps its size.
    placeTwips(this, 15465, 3045, 4035, 3795);
    setFixedSize(size());

    auto label = [this](int index, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QStringLiteral("zL(%1)").arg(index));
        zel::setBackground(l, zel::colours::white);
        zel::setTextColor(l, zel::colours::blue);
        zL[index] = l;
        return l;
    };
    auto boite = [this](const char* name) {
        auto* t = new zel::TextBox(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setAlignment(Qt::AlignCenter);
        zel::setTextColor(t, zel::colours::darkBlue);
        return t;
    };
    auto liste = [this](const QString& name, const QStringList& items) {
        auto* l = new QComboBox(this);
        l->setObjectName(name);
        l->addItems(items);
        l->setCurrentIndex(-1); // none chosen
        l->setMaxVisibleItems(int(items.size()));
        zel::setTextColor(l, zel::colours::blue);
        return l;
    };

    //                    left   top  width height (twips)
    placeTwips(label(0, QStringLiteral("Quantité")), 120, 150, 795, 255);

    TQ = boite("TQ");
    placeTwips(TQ, 900, 120, 1035, 255);

    LWagons = new QLabel(kWagons, this);
    LWagons->setObjectName(QStringLiteral("LWagons"));
    zel::setBackground(LWagons, zel::colours::white);
    zel::setTextColor(LWagons, zel::colours::blue);
    placeTwips(LWagons, 2040, 150, 1815, 255);

    placeTwips(label(1, QStringLiteral("Former")), 120, 630, 675, 255);

    TU = boite("TU");
    placeTwips(TU, 780, 600, 615, 255);

    LU = liste(QStringLiteral("LU"), NomsUnites());
    placeTwips(LU, 1440, 570, 2475, 315);

    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(kRessources[i], this);
        box->setObjectName(QStringLiteral("ChR(%1)").arg(i));
        box->setToolTip(kRessources[i]);
        // A button fills with its button colour; these take the system's
        // window background instead.
        box->setBackgroundRole(QPalette::Window);
        zel::setBackground(box, QApplication::palette().color(QPalette::Base));
        zel::setTextColor(box, zel::colours::blue);
        placeTwips(box, 780, 1020 + 300 * i, 3135, 315);
        ChR[i] = box;
    }

    // The cost table, one hidden list per column, each value a decimal text.
    constexpr int hautLUR[5] = {1020, 1320, 1620, 1920, 2400};
    for (int col = 0; col < 5; ++col) {
        QStringList valeurs;
        for (const auto& ligne : kCouts)
            valeurs << QString::number(ligne[col]);
        LUR[col] = liste(QStringLiteral("LUR(%1)").arg(col), valeurs);
        placeTwips(LUR[col], 60, hautLUR[col], 675, 315);
        LUR[col]->hide();
    }

    placeTwips(label(2, QStringLiteral("Consommation par heure")), 780, 2430, 2355, 255);

    TN = boite("TN");
    placeTwips(TN, 3060, 2400, 855, 255);

    auto* indication = label(
        3, QStringLiteral(
               "Coller ici le tableau des ressources nécéssaires tel qu'il apparaît dans Zel"));
    indication->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    indication->setWordWrap(true);
    placeTwips(indication, 120, 2880, 1695, 795);

    TCopy = new QPlainTextEdit(this);
    TCopy->setObjectName(QStringLiteral("TCopy"));
    TCopy->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TCopy->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TCopy->setTabChangesFocus(true); // the table never holds a typed tab
    placeTwips(TCopy, 1860, 2820, 2055, 885);

    BTcopy = new QPushButton(QStringLiteral("X"), this);
    BTcopy->setObjectName(QStringLiteral("BTcopy"));
    BTcopy->setToolTip(QStringLiteral("Vider la zone"));
    BTcopy->setAutoDefault(false);
    placeTwips(BTcopy, 3720, 2820, 210, 210);
    BTcopy->raise(); // over the paste area's corner

    TQ->onKeyPress = [this](int& key) { TQ_KeyPress(key); };
    TU->onKeyPress = [this](int& key) { TU_KeyPress(key); };
    TN->onKeyPress = [this](int& key) { TN_KeyPress(key); };
    connect(LU, &QComboBox::currentIndexChanged, this, &FTransport::LU_Click);
    for (int i = 0; i < 4; ++i)
        connect(ChR[i], &QCheckBox::toggled, this, [this, i] { ChR_Click(i); });
    connect(TCopy, &QPlainTextEdit::textChanged, this, &FTransport::TCopy_Change);
    connect(BTcopy, &QPushButton::clicked, this, &FTransport::BTcopy_Click);

    QWidget* const ordre[] = {TQ, TU, LU, ChR[0], ChR[1], ChR[2], ChR[3], TN, TCopy, BTcopy};
    for (std::size_t k = 1; k < std::size(ordre); ++k)
        setTabOrder(ordre[k - 1], ordre[k]);
    TQ->setFocus();
}

void FTransport::Form_Load() {
    if (Fenetres(kFenetre, Colonne::ToujoursVisible).number() != 0) SetOnTop(this, Ordre::Topmost);
    const Place place = PlaceFenetre(this, kFenetre);
    LeftOuverture = place.left;
    TopOuverture = place.top;
}

void FTransport::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_Unload();
}

void FTransport::Form_Unload() {
    SauvePlace(this, kFenetre, {LeftOuverture, TopOuverture});
}

void FTransport::CalculeW() {
    const double q = zel::LeadingNumber(TQ->text());
    const double capacite = Fenetres(kFenetre, Colonne::CapaciteWagon).number();
    if (!(capacite > 0)) {
        // Nothing to divide by: the count is unknown, and the tooltip says why.
        LWagons->setText(kWagons + u'?');
        LWagons->setToolTip(QStringLiteral("La capacité d'un wagon n'est pas renseignée "
                                           "dans les paramètres."));
        return;
    }
    const double r = q / capacite;
    LWagons->setText(kWagons +
                     (std::isfinite(r) ? zel::NumberText(std::ceil(r)) : QStringLiteral("?")));
    LWagons->setToolTip(QString());
}

void FTransport::totalDansTQ(double total) {
    TQ->setText(QString::number(qint64(total)));
    CalculeW();
}

void FTransport::CalculeR() {
    const double u = zel::LeadingNumber(TU->text());
    if (u == 0) return;

    double ampleur = 0;
    for (int i = 0; i < 4; ++i)
        if (const double c = coutChoisi(LUR[i]); c > 0) ampleur += std::fabs(u * c);
    if (!(ampleur < kLimite)) {
        refuseTropGrand();
        return;
    }

    CalculEnCours = true;
    double total = 0;
    for (int i = 0; i < 4; ++i) {
        const double c = coutChoisi(LUR[i]);
        if (c > 0) {
            const double montant = u * c;
            ChRTag[i] = zel::NumberText(montant);
            ChR[i]->setText(zel::GroupedText(montant) + u' ' + ChR[i]->toolTip() +
                            QStringLiteral(" (") + zel::NumberText(c) + u')');
            ChR[i]->setVisible(true);
            ChR[i]->setChecked(true);
            total = zel::RoundHalfEven(total + montant);
        } else {
            ChR[i]->setVisible(false);
            ChR[i]->setChecked(false);
        }
    }
    totalDansTQ(total);
    TN->setText(zel::NumberText(u * coutChoisi(LUR[4])));
    CalculEnCours = false;
}

void FTransport::TQ_KeyPress(int& key) {
    if (key != 13) return;
    key = 0;
    CalculeW();
    TQ->selectWhole();
}

void FTransport::TU_KeyPress(int& key) {
    if (key != 13) return;
    key = 0;
    if (LU->currentIndex() < 0) return;
    CalculeR();
    TU->selectWhole();
}

void FTransport::TN_KeyPress(int& key) {
    if (key != 13) return;
    key = 0;
    const double k = coutChoisi(LUR[4]);
    if (!(k > 0)) return;
    // A consumption not written in the user's format is ignored: the batch on
    // show stays as it is.
    const auto consommation = zel::LocaleNumber(TN->text());
    if (!consommation) return;
    const double unites = std::floor(*consommation / k);
    if (!(std::fabs(unites) < kLimite)) {
        refuseTropGrand();
        return;
    }
    TU->setText(zel::NumberText(unites));
    CalculeR();
    TN->selectWhole();
}

void FTransport::LU_Click() {
    for (QComboBox* colonne : LUR)
        colonne->setCurrentIndex(LU->currentIndex());
    // Recalculate after the box the player confirmed last: only that box
    // still holds the selection its Enter left.
    int key = 13;
    if (TU->selLength() > 0) {
        TU_KeyPress(key);
        TU->setFocus();
    } else if (TN->selLength() > 0) {
        TN_KeyPress(key);
        TN->setFocus();
    } else {
        CalculeR();
    }
}

void FTransport::ChR_Click(int) {
    if (CalculEnCours) return;
    double total = 0;
    for (int i = 0; i < 4; ++i)
        if (ChR[i]->isChecked()) total = zel::RoundHalfEven(total + zel::LeadingNumber(ChRTag[i]));
    totalDansTQ(total);
}

void FTransport::TCopy_Change() {
    const QString texte = TCopy->toPlainText();
    if (texte.isEmpty() || CollageEnCours) return;
    CollageEnCours = true;

    const QStringList lignes = lignesCollees(texte);
    if (lignes.size() < 14) {
        erreurCollage();
        return;
    }
    QStringList resultat;
    double total = 0;
    for (int i = 0; i < 4; ++i) {
        const double b = zel::LeadingNumber(lignes[i + 10]);
        const double a = zel::LeadingNumber(lignes[i + 5]);
        const double d = a - b;
        if (d > 0) {
            resultat << zel::GroupedText(d) + u' ' + lignes[i];
            total += d;
        }
    }
    // A table with nothing missing reads as an empty result and a quantity
    // of 0: the player has everything on hand.
    TCopy->setPlainText(resultat.join(u'\n'));
    TCopy->selectAll(); // the next paste replaces the result
    CollageEnCours = false;

    TQ->setText(zel::NumberText(total));
    CalculeW();
}

void FTransport::erreurCollage() {
    CollageEnCours = false;
    MsgBox(QStringLiteral("Format de données invalide pour cette zone de texte."),
           zel::MsgIcon::Stop);
    TCopy->clear();
}

void FTransport::BTcopy_Click() {
    TCopy->clear();
    TCopy->setFocus();
}

/*
 * Builds the transport window and works out how many wagons a quantity needs. The quantity in TQ
 * is typed, or comes from a batch of units, from the ticked resources or from a pasted table, and
 * each of these then goes through CalculeW. Choosing a unit in LU moves the hidden cost lists LUR
 * to the same row, and CalculeR reads its costs from there. CalculEnCours and CollageEnCours keep
 * the window's own writes to its controls from being taken for the player's. The place found at
 * opening is kept until closing, when SauvePlace receives it.
 */
#include "FTransport.h"

#include "bzel.h"
#include "forms.h"
#include "look.h"
#include "pictures.h"
#include "textbox.h"
#include "transport_rules.h"
#include "twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

using namespace bZel;
using zel::placeTwips;

namespace {

constexpr Ligne kFenetre = Ligne::FTransport; // the window's row of Fenetres

// The index ties everything together: resource i has box ChR[i], tag ChRTag[i], cost column i and
// amount i of a batch.
const QString kRessources[zel::kResources] = {QStringLiteral("Nourriture"), QStringLiteral("Bois"),
                                              QStringLiteral("Minerai"), QStringLiteral("Pierre")};

const QString kWagons = QStringLiteral("nb de wagons : ");

void refuseTropGrand() {
    MsgBox(QStringLiteral("Nombre trop grand : la quantité à transporter ne peut pas dépasser ") +
               zel::GroupedText(zel::kQuantityLimit - 1) + QStringLiteral("."),
           zel::MsgIcon::Stop);
}

// The hidden list is where the window reads a cost from. With no unit chosen its index is -1 and
// the text is empty.
double coutChoisi(const QComboBox* colonne) {
    return zel::LeadingNumber(colonne->currentText());
}

} // namespace

FTransport::FTransport(QWidget* parent) : QWidget(parent, zel::forms::kCloseBoxOnly) {
    setObjectName(zel::nom(Fenetre::FTransport));
    // Closing destroys the window, so whatever must outlive it has to be saved in closeEvent, and
    // a plain pointer to it is no longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ZeL - Transport"));
    setWindowIcon(zel::iconOf(QStringLiteral(":/pictures/transport.svg")));
    creeControles();
    Form_Load();
}

// Signals are connected only after the controls are filled, so that setting up the lists does not
// start a calculation.
void FTransport::creeControles() {
    setFont(zel::verdana(8.25));
    zel::setBackground(this, zel::colours::white);
    // The controls stay where they were laid out: the window keeps its size.
    placeTwips(this, 15465, 3045, 4035, 3795);
    // Takes the size placeTwips has just set, so it has to follow it: 4035 by 3795 twips, or 269
    // by 253 pixels at 15 twips to the pixel.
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
        // Adding items to an empty combo box selects the first one; this undoes it, and
        // TU_KeyPress relies on a negative index to know that no unit is chosen.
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

    for (int i = 0; i < zel::kResources; ++i) {
        auto* box = new QCheckBox(kRessources[i], this);
        box->setObjectName(QStringLiteral("ChR(%1)").arg(i));
        box->setToolTip(kRessources[i]);
        // A button fills with its button colour; these take the system's
        // window background instead.
        box->setBackgroundRole(QPalette::Window);
        zel::setBackground(box, QApplication::palette().color(QPalette::Base));
        zel::setTextColor(box, zel::colours::blue);
        // The tops are 1020, 1320, 1620 and 1920, the same as those of the first four cost lists.
        placeTwips(box, 780, 1020 + 300 * i, 3135, 315);
        ChR[i] = box;
    }

    // The cost table, one hidden list per column, each value a decimal text.
    constexpr int hautLUR[zel::kCostColumns] = {1020, 1320, 1620, 1920, 2400};
    // Row r of every list must be the unit at row r of LU, because LU_Click copies the index
    // across: kUnitCosts and NomsUnites have to keep the same order.
    for (int col = 0; col < zel::kCostColumns; ++col) {
        QStringList valeurs;
        for (const auto& ligne : zel::kUnitCosts)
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

    // The key goes by reference so that a handler can set it to 0 once it has dealt with it.
    TQ->onKeyPress = [this](int& key) { TQ_KeyPress(key); };
    TU->onKeyPress = [this](int& key) { TU_KeyPress(key); };
    TN->onKeyPress = [this](int& key) { TN_KeyPress(key); };
    connect(LU, &QComboBox::currentIndexChanged, this, &FTransport::LU_Click);
    // toggled also fires when code calls setChecked(), which is why ChR_Click looks at
    // CalculEnCours. The index is captured by value, so each box keeps its own.
    for (int i = 0; i < zel::kResources; ++i)
        connect(ChR[i], &QCheckBox::toggled, this, [this, i] { ChR_Click(i); });
    connect(TCopy, &QPlainTextEdit::textChanged, this, &FTransport::TCopy_Change);
    connect(BTcopy, &QPushButton::clicked, this, &FTransport::BTcopy_Click);

    QWidget* const ordre[] = {TQ, TU, LU, ChR[0], ChR[1], ChR[2], ChR[3], TN, TCopy, BTcopy};
    // Each call places one control right after the one before it, so the array reads as the whole
    // tab order.
    for (std::size_t k = 1; k < std::size(ordre); ++k)
        setTabOrder(ordre[k - 1], ordre[k]);
    TQ->setFocus();
}

// Runs once the controls exist. The place PlaceFenetre returns is kept as the opening place, for
// Form_Unload to hand on.
void FTransport::Form_Load() {
    if (optionOn(kFenetre, Colonne::ToujoursVisible)) SetOnTop(this, Ordre::Topmost);
    const Place place = PlaceFenetre(this, kFenetre);
    LeftOuverture = place.left;
    TopOuverture = place.top;
}

// Runs while the window still exists, so its position can still be read.
void FTransport::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_Unload();
}

void FTransport::Form_Unload() {
    SauvePlace(this, kFenetre, {LeftOuverture, TopOuverture});
}

// Reads TQ as it stands, whoever wrote it, and shows a question mark for any outcome but Counted.
void FTransport::CalculeW() {
    const zel::WagonCount n = zel::CountWagons(zel::LeadingNumber(TQ->text()),
                                               Fenetres(kFenetre, Colonne::CapaciteWagon));
    using Outcome = zel::WagonCount::Outcome;
    LWagons->setText(kWagons + (n.outcome == Outcome::Counted ? zel::NumberText(n.wagons)
                                                              : QStringLiteral("?")));
    // Without a capacity to divide by the count is unknown, and the tooltip
    // says why; a negative count of wagons would be no answer either.
    switch (n.outcome) {
    case Outcome::NoCapacity:
        LWagons->setToolTip(QStringLiteral("La capacité d'un wagon n'est pas renseignée "
                                           "dans les paramètres."));
        break;
    case Outcome::NegativeCapacity:
        LWagons->setToolTip(QStringLiteral("La capacité d'un wagon renseignée dans les paramètres "
                                           "est négative."));
        break;
    // Clears a reason left by an earlier count. Without a finite count the question mark stands
    // with no explanation.
    case Outcome::Counted:
    case Outcome::NoFiniteCount:
        LWagons->setToolTip(QString());
        break;
    }
}

// Changing the text of TQ starts no count by itself, only Enter does, so the count is asked for
// here.
void FTransport::totalDansTQ(double total) {
    TQ->setText(zel::QuantityText(total));
    CalculeW();
}

// Computes the batch for the number in TU at the costs of the chosen unit. Nothing on show is
// changed until the outcome is known: without a count it returns silently, and a batch too large
// only brings the message.
void FTransport::CalculeR() {
    std::array<double, zel::kCostColumns> couts{};
    for (int i = 0; i < zel::kCostColumns; ++i)
        couts[i] = coutChoisi(LUR[i]);
    const zel::Batch lot = zel::ComputeBatch(zel::LeadingNumber(TU->text()), couts);
    if (lot.outcome == zel::Batch::Outcome::NoCount) return;
    if (lot.outcome == zel::Batch::Outcome::TooLarge) {
        refuseTropGrand();
        return;
    }

    // Ticking a box below fires ChR_Click, which would add up tags of the new batch with tags
    // still left from the previous one.
    CalculEnCours = true;
    for (int i = 0; i < zel::kResources; ++i) {
        if (const auto montant = lot.amounts[i]) {
            // The bare number is kept apart because the caption mixes the grouped amount with the
            // name and the unit cost. The name comes from the tooltip, as the caption is
            // overwritten each time.
            ChRTag[i] = zel::NumberText(*montant);
            ChR[i]->setText(zel::GroupedText(*montant) + u' ' + ChR[i]->toolTip() +
                            QStringLiteral(" (") + zel::NumberText(couts[i]) + u')');
            ChR[i]->setVisible(true);
            ChR[i]->setChecked(true);
        } else {
            // A resource the batch does not use is hidden and also unticked: its tag keeps the old
            // amount, and ChR_Click adds up ticked boxes only.
            ChR[i]->setVisible(false);
            ChR[i]->setChecked(false);
        }
    }
    totalDansTQ(lot.total);
    TN->setText(zel::NumberText(lot.perHour));
    CalculEnCours = false;
}

// 13 is Enter; other keys pass through untouched.
void FTransport::TQ_KeyPress(int& key) {
    if (key != 13) return;
    key = 0;
    CalculeW();
    TQ->selectWhole();
}

void FTransport::TU_KeyPress(int& key) {
    if (key != 13) return;
    key = 0;
    // Without a unit there are no costs to apply. TU is then left unselected, so LU_Click does not
    // take it for a confirmed box.
    if (LU->currentIndex() < 0) return;
    CalculeR();
    TU->selectWhole();
}

// Works the other way round from TU: from an hourly consumption to a number of units.
void FTransport::TN_KeyPress(int& key) {
    if (key != 13) return;
    key = 0;
    const double k = coutChoisi(LUR[zel::kPerHourColumn]);
    // Written as a negation so that a cost that is not a number is turned away along with zero and
    // negative ones.
    if (!(k > 0)) return;
    // A consumption not written in the user's format is ignored: the batch on
    // show stays as it is.
    const auto consommation = zel::LocaleNumber(TN->text());
    if (!consommation) return;
    const auto unites = zel::BatchForConsumption(*consommation, k);
    if (!unites) {
        refuseTropGrand();
        return;
    }
    // The units go through TU, as if typed there, because CalculeR reads them from it. CalculeR
    // then rewrites TN with the consumption of that batch, which may differ from the figure
    // entered.
    TU->setText(zel::NumberText(*unites));
    CalculeR();
    TN->selectWhole();
}

void FTransport::LU_Click() {
    // Every column moves before anything is calculated, since CalculeR reads them all; otherwise
    // costs of two units would mix.
    for (QComboBox* colonne : LUR)
        colonne->setCurrentIndex(LU->currentIndex());
    // Recalculate after the box the player confirmed last: only that box
    // still holds the selection its Enter left.
    int key = 13;
    // TU comes first if both boxes hold a selection. The handler is called as for a real Enter and
    // selects its box again, so the next change of unit follows the same path.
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

// Adds up all ticked boxes afresh instead of adding or taking off the one that changed, so the
// index is not needed.
void FTransport::ChR_Click(int) {
    if (CalculEnCours) return;
    double total = 0;
    for (int i = 0; i < zel::kResources; ++i)
        if (ChR[i]->isChecked()) total = zel::AddToTotal(total, zel::LeadingNumber(ChRTag[i]));
    totalDansTQ(total);
}

void FTransport::TCopy_Change() {
    const QString texte = TCopy->toPlainText();
    // The empty text comes from clear() and is no faulty table. The flag stops the result written
    // below from being read as a new paste.
    if (texte.isEmpty() || CollageEnCours) return;
    CollageEnCours = true;

    const auto tableau = zel::ReadPastedTable(texte);
    if (!tableau) {
        erreurCollage();
        return;
    }
    // A table with nothing missing reads as an empty result and a quantity
    // of 0: the player has everything on hand.
    TCopy->setPlainText(tableau->lines.join(u'\n'));
    TCopy->selectAll(); // the next paste replaces the result
    // Lowered only after the result is in place, as setPlainText() fires this handler again.
    CollageEnCours = false;

    TQ->setText(zel::NumberText(tableau->total));
    CalculeW();
}

void FTransport::erreurCollage() {
    // The flag can drop before clear(): the change that follows carries an empty text, which
    // TCopy_Change ignores.
    CollageEnCours = false;
    MsgBox(QStringLiteral("Format de données invalide pour cette zone de texte."),
           zel::MsgIcon::Stop);
    TCopy->clear();
}

// Only the paste area is emptied; TQ and the wagon count stay. The focus goes back there, ready
// for the next paste.
void FTransport::BTcopy_Click() {
    TCopy->clear();
    TCopy->setFocus();
}

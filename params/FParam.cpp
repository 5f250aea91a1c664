#include "FParam.h"

#include "bzel.h"
#include "fixedsize.h"
#include "forms.h"
#include "look.h"
#include "names.h"
#include "numbers.h"
#include "pictures.h"
#include "twips.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <cmath>

using namespace bZel;
using zel::placeTwips;

namespace {

const QColor kBleuClair{213, 228, 247};
const QColor kBordListe{122, 146, 178};

// The window's client area. Its controls leave a margin of 120 twips on every
// side of it, so the whole layout shows whatever the frame adds around it.
constexpr int kLargeur = 3975;
constexpr int kHauteur = 6195;

// Four city rows fill their 810-twip lists and twelve unit rows their
// 2370-twip lists exactly: 195 twips a row inside a one-pixel frame.
constexpr int kHauteurLigne = 195;

// The window is centred across the screen and this far above its middle.
constexpr int kAuDessusDuMilieu = 400;

const QString kTitreParametres = QStringLiteral("Paramètres");
const QString kListeFixe = QStringLiteral("Vous ne pouvez pas modifier cette liste.");
const QString kPasNumerique = QStringLiteral(" n'est une valeur numérique valide.");

struct Etiquette {
    QString caption;
    int left, top, width, height;
    Qt::Alignment alignment;
};

// zL(0) ... zL(5): left, top, width, height in twips.
const Etiquette kEtiquettes[6] = {
    {QStringLiteral("Coordonnées des villes"), 60, 60, 2535, 195, Qt::AlignLeft},
    {QStringLiteral("Vitesse des unités"), 120, 1260, 3735, 195, Qt::AlignHCenter},
    {QStringLiteral("Fenêtre de construction/formation"), 120, 4080, 3735, 195, Qt::AlignHCenter},
    {QStringLiteral("Fenêtre d'attaque"), 120, 4800, 3735, 195, Qt::AlignHCenter},
    {QStringLiteral("Fenêtre de transport"), 120, 5520, 3735, 195, Qt::AlignHCenter},
    {QStringLiteral("Wagon"), 2220, 5850, 675, 195, Qt::AlignHCenter},
};

struct Liste {
    int left, top, width, height;
    QString toolTip;
};

// LV(0) ... LV(2): names, X, Y.
const Liste kListesVilles[] = {
    {120, 300, 795, 810, {}},
    {960, 300, 435, 810, {}},
    {1440, 300, 435, 810, {}},
};

// LU(0) ... LU(3): names, initial time, constant time, default army.
const Liste kListesUnites[] = {
    {120, 1500, 2235, 2370, QStringLiteral("Nom de l'unité")},
    {2400, 1500, 375, 2370, QStringLiteral("Temps initial (pour parcourir une case)")},
    {2820, 1500, 615, 2370, QStringLiteral("Temps constant")},
    {3480, 1500, 375, 2370, QStringLiteral("Unité présente par défaut dans l'armée")},
};

// The column of Villes that LV(k) shows, and of Unites that LU(k) shows:
// each list after the names shows the next column.
VillesColumn colonneVille(int k) {
    return VillesColumn(k - 1);
}
UnitesColumn colonneUnite(int k) {
    return UnitesColumn(k - 1);
}

struct Option {
    QString caption;
    QString toolTip;
    int left, top, width, height;
    Ligne row;
    Colonne col; // its cell of Fenetres
};

const QString kToujours = QStringLiteral("Toujours visible");
const QString kToujoursBulle = QStringLiteral("La fenêtre est toujours visible");
// Where the window system keeps no window above the others for a program.
const QString kToujoursSansEffet = QStringLiteral(
    "\nSans effet sous Wayland : le compositeur ne laisse aucune application garder sa fenêtre "
    "au-dessus des autres. Sous X11 (ou XWayland, QT_QPA_PLATFORM=xcb), elle l'est.");

// ChFenetre(0) ... ChFenetre(6).
const Option kOptions[7] = {
    {kToujours, kToujoursBulle, 120, 4380, 1695, 255, Ligne::FConstruction,
     Colonne::ToujoursVisible},
    {QStringLiteral("Message"),
     QStringLiteral("Une boîte de message est affichée à la fin d'un décompte"), 1980, 4380, 1035,
     255, Ligne::FConstruction, Colonne::Message},
    {QStringLiteral("Son"), QStringLiteral("Un son est joué à la fin d'un décompte"), 3180, 4380,
     675, 255, Ligne::FConstruction, Colonne::Son},
    {kToujours, kToujoursBulle, 120, 5100, 1695, 255, Ligne::FAttaque, Colonne::ToujoursVisible},
    {QStringLiteral("Message"),
     QStringLiteral("Une boîte de message est affichée à la fin du décompte"), 1980, 5100, 1035,
     255, Ligne::FAttaque, Colonne::Message},
    {QStringLiteral("Son"), QStringLiteral("Un son est joué à la fin du décompte"), 3180, 5100, 675,
     255, Ligne::FAttaque, Colonne::Son},
    {kToujours, kToujoursBulle, 120, 5820, 1695, 255, Ligne::FTransport, Colonne::ToujoursVisible},
};

// One row per 195 twips, as the lists' heights are laid out for.
class LigneListe : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(zel::twipsToPx(kHauteurLigne));
        return size;
    }
};

// The window when it is open.
QWidget* ouverte(Fenetre fenetre) {
    QWidget* w = zel::forms::find(fenetre);
    return w && w->isVisible() ? w : nullptr;
}

QString texte(const QListWidget* list, int row) {
    const QListWidgetItem* item = list->item(row);
    return item ? item->text() : QString();
}

void remplace(QListWidget* list, int row, const QString& text) {
    if (QListWidgetItem* item = list->item(row)) item->setText(text);
}

} // namespace

FParam::FParam(QWidget* parent) : QWidget(parent, zel::forms::kCloseBoxOnly) {
    setObjectName(zel::nom(Fenetre::FParam));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ZeL - Paramètres"));
    setWindowIcon(zel::iconOf(QStringLiteral(":/pictures/param.svg")));
    creeControles();
    Form_Load();
}

QListWidget* FParam::creeListe(const QString& name, int left, int top, int width, int height,
                               const QString& toolTip) {
    auto* list = new QListWidget(this);
    list->setObjectName(name);
    list->setToolTip(toolTip);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    list->setItemDelegate(new LigneListe(list));
    // A plain one-pixel blue-grey line: the rows fill the rest exactly.
    list->setFrameStyle(QFrame::Box | QFrame::Plain);
    list->setLineWidth(1);
    QPalette p = list->palette();
    p.setColor(QPalette::WindowText, kBordListe);
    list->setPalette(p);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideNone);
    list->installEventFilter(this);
    placeTwips(list, left, top, width, height);
    return list;
}

void FParam::creeControles() {
    setFont(zel::verdana(8.25));
    QPalette p = palette();
    p.setColor(QPalette::Window, kBleuClair);
    p.setColor(QPalette::WindowText, zel::colours::darkBlue);
    setPalette(p);
    setAutoFillBackground(true);
    // Not resizable: a fixed single border.
    zel::fixSize(this, QSize(zel::twipsToPx(kLargeur), zel::twipsToPx(kHauteur)));

    for (int k = 0; k < 6; ++k) {
        const Etiquette& e = kEtiquettes[k];
        auto* label = new QLabel(e.caption, this);
        label->setObjectName(QStringLiteral("zL(%1)").arg(k));
        label->setAlignment(e.alignment | Qt::AlignVCenter);
        zel::setTextColor(label, zel::colours::darkBlue);
        placeTwips(label, e.left, e.top, e.width, e.height);
        zL[k] = label;
    }

    for (int k = 0; k < int(LV.size()); ++k) {
        const Liste& l = kListesVilles[k];
        LV[k] =
            creeListe(QStringLiteral("LV(%1)").arg(k), l.left, l.top, l.width, l.height, l.toolTip);
        for (int r = 0; r < zel::kCities; ++r)
            LV[k]->addItem(k == 0 ? QStringLiteral("Ville ") + zel::cityNumeral(r)
                                  : QStringLiteral("0"));
        // A mouse press makes the row current before it selects it.
        connect(LV[k], &QListWidget::currentRowChanged, this, [this, k] { LV_Click(k); });
        connect(LV[k], &QListWidget::itemSelectionChanged, this, [this, k] { LV_Click(k); });
        connect(LV[k], &QListWidget::itemDoubleClicked, this, [this, k] { LV_DblClick(k); });
    }
    for (int k = 0; k < int(LU.size()); ++k) {
        const Liste& l = kListesUnites[k];
        LU[k] =
            creeListe(QStringLiteral("LU(%1)").arg(k), l.left, l.top, l.width, l.height, l.toolTip);
        if (k == 0)
            LU[k]->addItems(NomsUnites());
        else
            for (int u = 0; u < zel::kUnitKinds; ++u)
                LU[k]->addItem(QStringLiteral("0"));
        connect(LU[k], &QListWidget::currentRowChanged, this, [this, k] { LU_Click(k); });
        connect(LU[k], &QListWidget::itemSelectionChanged, this, [this, k] { LU_Click(k); });
        connect(LU[k], &QListWidget::itemDoubleClicked, this, [this, k] { LU_DblClick(k); });
    }

    BRec = new QPushButton(QStringLiteral("Enregistrer"), this);
    BRec->setObjectName(QStringLiteral("BRec"));
    BRec->setToolTip(QStringLiteral("Enregistrer les paramètres"));
    placeTwips(BRec, 2640, 120, 1215, 375);
    connect(BRec, &QPushButton::clicked, this, &FParam::BRec_Click);

    BReload = new QPushButton(QStringLiteral("Recharger"), this);
    BReload->setObjectName(QStringLiteral("BReload"));
    BReload->setToolTip(QStringLiteral("Recharger les paramètres précédemment enregistrés"));
    placeTwips(BReload, 2640, 600, 1215, 375);
    connect(BReload, &QPushButton::clicked, this, &FParam::BReload_Click);

    for (int i = 0; i < 7; ++i) {
        const Option& o = kOptions[i];
        auto* box = new QCheckBox(o.caption, this);
        box->setObjectName(QStringLiteral("ChFenetre(%1)").arg(i));
        box->setToolTip(o.col == Colonne::ToujoursVisible && !zel::platform().placesWindows()
                            ? o.toolTip + kToujoursSansEffet
                            : o.toolTip);
        placeTwips(box, o.left, o.top, o.width, o.height);
        // State set in code arrives here too; ChargementEnCours sorts it out.
        connect(box, &QCheckBox::toggled, this, [this, i] { ChFenetre_Click(i); });
        ChFenetre[i] = box;
    }

    TW = new QLineEdit(this);
    TW->setObjectName(QStringLiteral("TW"));
    TW->setAlignment(Qt::AlignCenter);
    zel::setTextColor(TW, zel::colours::darkBlue);
    placeTwips(TW, 2940, 5820, 915, 255);

    QWidget* const ordre[] = {
        LU[0],        LV[0],        LV[1],   LU[1],        LV[2],        LU[2],        LU[3],
        ChFenetre[0], BRec,         BReload, ChFenetre[1], ChFenetre[2], ChFenetre[5], ChFenetre[4],
        ChFenetre[3], ChFenetre[6], TW};
    for (std::size_t n = 1; n < std::size(ordre); ++n)
        setTabOrder(ordre[n - 1], ordre[n]);
    LU[0]->setFocus();
}

void FParam::Form_Load() {
    LoadParam();
    // Centred by the outer frame: where the platform knows the frame before
    // the window is shown (Windows), at once; an X11 window manager tells it
    // only once it has framed the mapped window, which is centred again then.
    centre();
    zel::forms::whenFrameKnown(this, [this] { centre(); });
}

void FParam::centre() {
    // Centred on the main window's screen (its origin counts on a second
    // screen), by the outer size as far as the platform knows it.
    const QRect ecran = zel::platform().screenTwips(zel::forms::find(Fenetre::FConstruction));
    const QSize cadre = frameGeometry().size();
    const double largeur = zel::pxToTwips(cadre.width());
    const double hauteur = zel::pxToTwips(cadre.height());
    zel::moveTwips(this, ecran.x() + (ecran.width() - largeur) / 2,
                   ecran.y() + (ecran.height() - hauteur) / 2 - kAuDessusDuMilieu);
}

void FParam::LoadParam() {
    ChargementEnCours = true;
    for (int k = 1; k < int(LV.size()); ++k) {
        LV[k]->clear();
        for (int r = 0; r < zel::kCities; ++r)
            LV[k]->addItem(Villes(r, colonneVille(k)).text());
    }
    for (int k = 1; k < int(LU.size()); ++k) {
        LU[k]->clear();
        for (int u = 0; u < zel::kUnitKinds; ++u)
            LU[k]->addItem(Unites(u, colonneUnite(k)).text());
    }
    // A hand-edited value shows what the window will do with it.
    for (int i = 0; i < 7; ++i)
        ChFenetre[i]->setChecked(optionOn(kOptions[i].row, kOptions[i].col));
    TW->setText(Fenetres(Ligne::FTransport, Colonne::CapaciteWagon).text());
    // The name lists lose their row too, so that all the columns of a grid
    // show the same (no) row after a fill.
    LV[0]->setCurrentRow(-1);
    LU[0]->setCurrentRow(-1);
    ChargementEnCours = false;
}

void FParam::synchronise(QListWidget* source, QListWidget* const* lists, int count) {
    const int row = source->currentRow();
    // The cursor a list shows when the keyboard enters it is no selected row.
    const QListWidgetItem* current = source->currentItem();
    if (row < 0 || !current || !current->isSelected()) return;
    for (int k = 0; k < count; ++k) {
        // A list already on the row is left alone, so the rows selected here
        // do not start the synchronisation over again.
        if (lists[k]->currentRow() != row)
            lists[k]->setCurrentRow(row);
        else if (QListWidgetItem* item = lists[k]->item(row); item && !item->isSelected())
            item->setSelected(true);
    }
}

void FParam::LV_Click(int k) {
    synchronise(LV[k], LV.data(), int(LV.size()));
}

void FParam::LU_Click(int k) {
    synchronise(LU[k], LU.data(), int(LU.size()));
}

void FParam::LV_DblClick(int k) {
    if (k == 0) {
        MsgBox(kListeFixe, zel::MsgIcon::None, kTitreParametres);
        return;
    }
    const int r = LV[k]->currentRow();
    if (r < 0) return;
    const QString prompt = MargeSaisie + QStringLiteral("Saisissez la coordonnée ") +
                           (k == 1 ? u'X' : u'Y') + QStringLiteral(" de la ") + texte(LV[0], r) +
                           QStringLiteral("\r\nSaisissez un tiret pour ne plus afficher cette "
                                          "ville dans l'application");
    const QString answer = InputBox(prompt, QStringLiteral("Coordonnées"), texte(LV[k], r));
    if (answer.isEmpty()) return;
    if (answer != u"-") {
        if (!zel::EstNombreSaisi(answer)) {
            MsgBox(answer + kPasNumerique);
            return;
        }
        const double v = zel::LeadingNumber(answer);
        if (v < 0 || v > zel::kCoordMax) {
            MsgBox(answer +
                   QStringLiteral(" n'est pas compris dans la plage [0,%1].").arg(zel::kCoordMax));
            return;
        }
    }
    remplace(LV[k], r, answer);
}

QString FParam::unite(int r) const {
    return QStringLiteral("l'unité ") + texte(LU[0], r);
}

void FParam::LU_DblClick(int k) {
    if (k == 0) {
        MsgBox(kListeFixe, zel::MsgIcon::None, kTitreParametres);
        return;
    }
    const int r = LU[k]->currentRow();
    if (r < 0) return;
    if (k == 1)
        EditeTempsInitial(r);
    else if (k == 2)
        EditeTempsConstant(r);
    else
        BasculeArmee(r);
}

void FParam::EditeTempsInitial(int r) {
    const QString P = unite(r);
    const QString answer =
        InputBox(MargeSaisie + QStringLiteral("Saisissez le temps en secondes mis par ") + P +
                     QStringLiteral("\r\npour parcourir une case"),
                 QStringLiteral("Temps initial de ") + P, texte(LU[1], r));
    if (answer.isEmpty()) return;
    // No range: 0 means "not entered", and a negative time is the player's call.
    if (!zel::EstNombreSaisi(answer)) {
        MsgBox(answer + kPasNumerique);
        return;
    }
    remplace(LU[1], r, answer);
    if (answer == u"0") remplace(LU[3], r, QStringLiteral(" "));
}

void FParam::EditeTempsConstant(int r) {
    const QString P = unite(r);
    const double initial = zel::LeadingNumber(texte(LU[1], r));
    if (!(initial > 0)) {
        MsgBox(QStringLiteral("Le temps initial de ") + P +
                   QStringLiteral(" doit d'abord être spécifiée."),
               zel::MsgIcon::None, kTitreParametres);
        return;
    }
    const QString answer = InputBox(
        MargeSaisie + QStringLiteral("Saisissez le temps sous la forme hh:mm:ss mis par ") + P +
            QStringLiteral("\r\npour parcourir 100 cases"),
        QStringLiteral("Temps constant de ") + P, texte(LU[2], r));
    if (answer.isEmpty()) return;
    if (answer == u"0") {
        remplace(LU[2], r, QStringLiteral("0"));
        remplace(LU[3], r, QStringLiteral(" "));
        return;
    }
    // Blanks around a pasted time are forgiven; nothing else is.
    const auto cent = zel::LitTemps(answer.trimmed());
    if (!cent) {
        MsgBox(answer +
               QStringLiteral(" n'est pas valide. Saisissez le temps sous la forme hh:mm:ss."));
        return;
    }
    // 100 cells take initial + 99 x constant.
    remplace(LU[2], r, zel::TexteTempsConstant((*cent - initial) / 99));
}

void FParam::BasculeArmee(int r) {
    if (!(zel::LeadingNumber(texte(LU[1], r)) > 0) || !(zel::LeadingNumber(texte(LU[2], r)) > 0)) {
        MsgBox(QStringLiteral("Le temps initial et le temps constant de ") + unite(r) +
                   QStringLiteral(" doivent d'abord être spécifiés."),
               zel::MsgIcon::None, kTitreParametres);
        return;
    }
    remplace(LU[3], r, texte(LU[3], r) == u"oui" ? QStringLiteral(" ") : QStringLiteral("oui"));
}

void FParam::BRec_Click() {
    // The grids reach the tables before the capacity is checked: a refused
    // capacity keeps the window open with the timings already in use.
    for (int r = 0; r < zel::kCities; ++r)
        for (int k = 1; k < int(LV.size()); ++k)
            Villes(r, colonneVille(k)) = texte(LV[k], r);
    for (int u = 0; u < zel::kUnitKinds; ++u)
        for (int k = 1; k < int(LU.size()); ++k)
            Unites(u, colonneUnite(k)) = texte(LU[k], u);

    const auto capacite = zel::LocaleNumber(TW->text());
    QString refus;
    if (!capacite)
        refus = QStringLiteral("La capacité du wagon doit être un nombre.");
    else if (std::floor(*capacite) == 0)
        refus = QStringLiteral("La capacité du wagon ne peut pas être égale à 0.");
    if (!refus.isEmpty()) {
        MsgBox(refus, zel::MsgIcon::Stop);
        TW->setFocus();
        TW->selectAll();
        return;
    }
    Fenetres(Ligne::FTransport, Colonne::CapaciteWagon) = std::floor(*capacite);
    if (!WriteParam()) return; // the program is ending
    close();
}

void FParam::BReload_Click() {
    if (!ReadParam()) return; // the program is ending
    LoadParam();
}

void FParam::ChFenetre_Click(int i) {
    if (ChargementEnCours) return;
    const bool coche = ChFenetre[i]->isChecked();
    const Ordre ordre = coche ? Ordre::Topmost : Ordre::NoTopmost;
    Fenetres(kOptions[i].row, kOptions[i].col) = coche ? 1.0 : 0.0;
    if (kOptions[i].col != Colonne::ToujoursVisible) return;
    if (QWidget* concernee = ouverte(zel::windowOf(kOptions[i].row))) SetOnTop(concernee, ordre);
}

bool FParam::eventFilter(QObject* watched, QEvent* event) {
    // Enter edits the row under the list's cursor, as a double click does.
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QWidget::eventFilter(watched, event);
    auto edit = [](QListWidget* list) {
        QListWidgetItem* item = list->currentItem();
        if (!item) return false;
        item->setSelected(true); // the grid comes onto that row first
        return true;
    };
    for (int k = 0; k < int(LV.size()); ++k)
        if (watched == LV[k] && edit(LV[k])) {
            LV_DblClick(k);
            return true;
        }
    for (int k = 0; k < int(LU.size()); ++k)
        if (watched == LU[k] && edit(LU[k])) {
            LU_DblClick(k);
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

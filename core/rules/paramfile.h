// The parameter file zel.prm: three lines (cities, units, windows), records
// separated by "|", fields by ":".
#pragma once

#include "cell.h"
#include "numbers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zel {

// The pieces of text between separators, numbered from 0. A trailing
// separator adds no empty piece; an empty text gives an empty list.
QStringList Decoupe(const QString& text, const QString& separator);
// The first most pieces of the same list, the text split no further.
QStringList Decoupe(const QString& text, const QString& separator, qsizetype most);
// How many pieces Decoupe gives, counted without making them.
qsizetype CompteDecoupe(const QString& text, const QString& separator);

struct ParamTables {
    VillesGrid& villes;
    UnitesGrid& unites;
    FenetresGrid& fenetres;
};

// Checks the file's shape and fills the tables. Returns "" on success, or the
// message naming the failure; on failure no cell is changed.
QString ParseParam(const QByteArray& file, ParamTables tables);

// The whole file for the current tables, three lines each ended by CR LF.
QByteArray FormatParam(const ParamTables& tables,
                       const NumberFormat& format = NumberFormat::user());

} // namespace zel

#include "paramfile.h"

#include "codepage.h"

#include <algorithm>
#include <vector>

namespace zel {

QStringList Decoupe(const QString& text, const QString& separator) {
    return Decoupe(text, separator, text.size() + 1);
}

QStringList Decoupe(const QString& text, const QString& separator, qsizetype most) {
    QStringList pieces;
    if (most <= 0) return pieces;
    if (separator.isEmpty()) {
        if (!text.isEmpty()) pieces << text;
        return pieces;
    }
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(separator, from, Qt::CaseSensitive)) >= 0;) {
        pieces << text.mid(from, at - from);
        if (pieces.size() == most) return pieces;
        from = at + separator.size();
    }
    if (from < text.size()) pieces << text.mid(from);
    return pieces;
}

qsizetype CompteDecoupe(const QString& text, const QString& separator) {
    if (separator.isEmpty()) return text.isEmpty() ? 0 : 1;
    qsizetype count = 0, from = 0;
    for (qsizetype at; (at = text.indexOf(separator, from, Qt::CaseSensitive)) >= 0; ++count)
        from = at + separator.size();
    return count + (from < text.size() ? 1 : 0);
}

namespace {

// The first three lines of the file. A line ends at CR LF, at a bare CR, or
// at a bare LF (a file saved by a Linux editor); text after the last line end
// is a line of its own when it is not empty.
QStringList firstLines(const QString& text, int wanted) {
    QStringList lines;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && lines.size() < wanted; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        } else {
            current += c;
        }
    }
    if (lines.size() < wanted && !current.isEmpty()) lines << current;
    return lines;
}

using Records = std::vector<QStringList>;

// Splits one line into records of fields, checking its shape. Only the
// pieces that are read are made: a line of a million separators is counted,
// not split into a million texts.
QString splitLine(const QString& line, int lineNo, int maxRecords, int minFields, int maxFields,
                  int keptFields, Records& out) {
    const QString bar = QStringLiteral("|"), colon = QStringLiteral(":");
    const qsizetype recordCount = CompteDecoupe(line, bar);
    if (recordCount == 0)
        return QStringLiteral("La ligne %1 du fichier de paramètres est vide.").arg(lineNo);
    if (recordCount > maxRecords)
        return QStringLiteral("La ligne %1 du fichier de paramètres compte %2 enregistrements ; "
                              "elle ne peut pas en avoir plus de %3.")
            .arg(lineNo)
            .arg(recordCount)
            .arg(maxRecords);
    const QStringList records = Decoupe(line, bar, maxRecords);
    for (int r = 0; r < records.size(); ++r) {
        const qsizetype fieldCount = CompteDecoupe(records[r], colon);
        if (fieldCount == 0)
            return QStringLiteral("L'enregistrement %1 de la ligne %2 du fichier de paramètres "
                                  "est vide.")
                .arg(r + 1)
                .arg(lineNo);
        if (fieldCount < minFields)
            return QStringLiteral("L'enregistrement %1 de la ligne %2 du fichier de paramètres "
                                  "compte %3 champ(s) ; il en faut au moins %4.")
                .arg(r + 1)
                .arg(lineNo)
                .arg(fieldCount)
                .arg(minFields);
        if (fieldCount > maxFields)
            return QStringLiteral("L'enregistrement %1 de la ligne %2 du fichier de paramètres "
                                  "compte %3 champs ; il ne peut pas en avoir plus de %4.")
                .arg(r + 1)
                .arg(lineNo)
                .arg(fieldCount)
                .arg(maxFields);
        out.push_back(Decoupe(records[r], colon, std::min<qsizetype>(fieldCount, keptFields)));
    }
    return {};
}

constexpr int kUnlimited = 1 << 30;

} // namespace

QString ParseParam(const QByteArray& file, ParamTables tables) {
    const QStringList lines = firstLines(fromCodePage(file), 3);
    if (lines.size() < 3)
        return QStringLiteral("Le fichier de paramètres compte %1 ligne(s) ; il en faut trois "
                              "(villes, unités, fenêtres).")
            .arg(lines.size());
    Records villes, unites, fenetres;
    // Only the fields that are read are kept: two a city, three a unit.
    QString error = splitLine(lines[0], 1, VillesGrid::rows, 2, kUnlimited, 2, villes);
    if (error.isEmpty()) error = splitLine(lines[1], 2, UnitesGrid::rows, 3, kUnlimited, 3, unites);
    if (error.isEmpty())
        error = splitLine(lines[2], 3, FenetresGrid::rows, 0, FenetresGrid::cols,
                          FenetresGrid::cols, fenetres);
    if (!error.isEmpty()) return error;

    for (int i = 0; i < int(villes.size()); ++i) {
        tables.villes(i, VillesColumn::X) = villes[i][0];
        tables.villes(i, VillesColumn::Y) = villes[i][1];
    }
    for (int i = 0; i < int(unites.size()); ++i) {
        tables.unites(i, UnitesColumn::InitialTime) = unites[i][0];
        tables.unites(i, UnitesColumn::ConstantTime) = unites[i][1];
        tables.unites(i, UnitesColumn::Army) = unites[i][2];
    }
    for (int i = 0; i < int(fenetres.size()); ++i)
        for (int j = 0; j < fenetres[i].size(); ++j)
            tables.fenetres.at(i, j) = LeadingNumber(fenetres[i][j]);
    return {};
}

namespace {

// A record whose last field is empty loses that field when read back, and
// the record is then refused. An empty coordinate Y or army flag (possible
// only after a file with fewer records, or an empty field) is written in the
// form that reads the same: "0" for a coordinate (both read as 0), " " for the
// flag (neither is "oui").
QString lastField(const Cell& cell, const char* emptyForm) {
    const QString text = cell.text();
    return text.isEmpty() ? QString::fromLatin1(emptyForm) : text;
}

} // namespace

QByteArray FormatParam(const ParamTables& tables, const NumberFormat& format) {
    QStringList cities, units, windows;
    // The spare rows are not written (names.h).
    for (int c = 0; c < kCities; ++c)
        cities << tables.villes(c, VillesColumn::X).text() + u':' +
                      lastField(tables.villes(c, VillesColumn::Y), "0");
    for (int u = 0; u < kUnitKinds; ++u)
        units << tables.unites(u, UnitesColumn::InitialTime).text() + u':' +
                     tables.unites(u, UnitesColumn::ConstantTime).text() + u':' +
                     lastField(tables.unites(u, UnitesColumn::Army), " ");
    for (int w = 0; w < FenetresGrid::rows; ++w) {
        QStringList fields;
        for (int f = 0; f < kFenetresColumnsWritten; ++f) {
            const Cell& cell = tables.fenetres.at(w, f);
            fields << (cell.isEmpty() ? QString() : NumberText(cell.number(), format));
        }
        windows << fields.join(u':');
    }
    const QString crlf = QStringLiteral("\r\n");
    return toCodePage(cities.join(u'|') + crlf + units.join(u'|') + crlf + windows.join(u'|') +
                      crlf);
}

} // namespace zel

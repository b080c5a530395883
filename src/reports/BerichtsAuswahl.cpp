/*
 * Turns the choices of a report selection into SQL text fragments and a line of school years.
 * BerichtsFilterZeilen splits the checked identifiers into branches, groups and the marker for
 * pupils without a group, lets OderZeilen build one disjunction per kind and nests these with
 * brackets and AND. The other functions stand alone: they hold no state and work only on their
 * arguments.
 */
#include "reports/BerichtsAuswahl.h"

namespace {

// Each term but the last gets " OR ", so the lines read as one disjunction.
QStringList OderZeilen(const QString& muster, const QList<qint64>& ids) {
    // With ids 3 and 7 and the group pattern, the result is " (g.Id=3)  OR " and " (g.Id=7) ". No
    // ids give no lines, which the caller takes as no condition of this kind.
    QStringList zeilen;
    for (const qint64 id : ids) {
        if (!zeilen.isEmpty())
            zeilen.last() += QStringLiteral(" OR ");
        zeilen << muster.arg(id);
    }
    return zeilen;
}

} // namespace

bool BerichtsFilterZeilen(const QList<qint64>& gliederungIds, bool alleGruppen, const QList<qint64>& gruppenIds,
                          QStringList& zeilen) {
    zeilen.clear();
    bool ohneGruppe = false;
    QList<qint64> gliederungen;
    for (const qint64 id : gliederungIds) {
        if (id == kOhneGruppenzugehoerigkeit)
            ohneGruppe = true;
        else
            gliederungen << id;
    }
    const QStringList sgZeilen = OderZeilen(QStringLiteral(" (sg.Id=%1) "), gliederungen);
    QStringList grZeilen;
    if (!alleGruppen) {
        grZeilen = OderZeilen(QStringLiteral(" (g.Id=%1) "), gruppenIds);
        // Only reached when the groups count singly. The marker alone is still a valid choice, so
        // it keeps the result true.
        if (grZeilen.isEmpty() && !ohneGruppe)
            return false;
    }

    // Tells whether a branch or group condition follows the one for pupils without a group.
    // Without one, the OR and its bracket must be left out, or the SQL would hold an empty "( )".
    const bool weitere = !sgZeilen.isEmpty() || !grZeilen.isEmpty();
    if (ohneGruppe) {
        // The text after "--" is a comment up to the line end, so each marker must stay the last
        // thing on its line; joining the lines with blanks would comment out the conditions after
        // it.
        zeilen << QStringLiteral(" ( -- SG_Gr_Filterung_Begin")
               << QStringLiteral("   ( p.id NOT IN (SELECT SchuelerId FROM jahrgangsdaten WHERE ( NOT (GruppeId IS "
                                 "NULL) and not ( GruppeID = -1) ) ) ) ");
        if (weitere)
            zeilen << QStringLiteral(" OR ") << QStringLiteral("   ( ");
    }
    if (!sgZeilen.isEmpty())
        zeilen << QStringLiteral(" ( -- SG_Begin") << sgZeilen << QStringLiteral(" ) -- SG_End");
    if (!sgZeilen.isEmpty() && !grZeilen.isEmpty())
        zeilen << QStringLiteral(" AND ");
    if (!grZeilen.isEmpty())
        zeilen << QStringLiteral(" ( -- Gr_Begin") << grZeilen << QStringLiteral(" ) -- Gr_End");
    if (ohneGruppe) {
        if (weitere)
            zeilen << QStringLiteral("   ) ");
        zeilen << QStringLiteral(" ) -- SG_Gr_Filterung_End");
    }
    // True with no lines is possible: all groups count and no branch is given, so nothing is
    // restricted.
    return true;
}

QString BerichtsSortFields(TBerichtsSortierung sortierung, const QStringList& kriterien) {
    switch (sortierung) {
    case bsVorname:
        return QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerRufname, SchuelerNachname ");
    case bsNachname:
        return QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerNachname, SchuelerRufname ");
    case bsWeiblich:
        return QStringLiteral(
            " GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerGeschlecht DESC, SchuelerNachname, SchuelerRufname ");
    case bsMaennlich:
        return QStringLiteral(
            " GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerGeschlecht ASC, SchuelerNachname, SchuelerRufname ");
    case bsIndividuell: {
        QStringList teile;
        for (const QString& kriterium : kriterien) {
            // An empty criterion would leave a stray comma in the list. "A", "" and "B" give " A,
            // B".
            if (!kriterium.isEmpty())
                teile << QLatin1Char(' ') + kriterium;
        }
        return teile.join(QLatin1Char(','));
    }
    case bsKeine:
        break;
    }
    return QString();
}

QString TestdatenFilter(const QList<qint64>& jahrgangsdatenIds) {
    QStringList terme;
    for (const qint64 id : jahrgangsdatenIds)
        terme << QStringLiteral("(ja.id=%1)").arg(id);
    return terme.join(QStringLiteral(" OR "));
}

QString SchulgliederungenAsString(const QStringList& gliederungTexte) {
    QString result;
    for (const QString& text : gliederungTexte) {
        // "ohne Gruppenzugehörigkeit" names no school year.
        const qsizetype klammer = text.indexOf(QLatin1Char('['));
        if (klammer < 0)
            continue;
        const QString jahr = text.left(klammer).trimmed() + QStringLiteral(", ");
        // The separator is part of the text searched for and added. "17/18 [02] GS", "17/18 [03]
        // GS" and "18/19 [02] GS" build "17/18, 18/19, ", and the chop below takes the last two
        // characters off; on an empty result it does nothing.
        if (!result.contains(jahr))
            result += jahr;
    }
    result.chop(2);
    return result;
}

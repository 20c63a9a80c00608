// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "spokennames.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace rondelix {

// Builds the German phrases spoken for the fields, target, legend, check marks and highscore list.
// Symbols count from 1, and a number outside 1 to kSymbols gives an empty name, which the target's
// phrase turns into "leer". A field's phrase joins its place, symbol and marks.
QString SymbolName(int symbol)
{
    static const char* const kNames[] = {"Strahlenkranz", "Windrad", "Vierpass", "Stern",
                                         "Rosette",       "Blüte",   "Kreuz",    "Apfel"};
    if (symbol < 1 || symbol > kSymbols)
        return QString();
    // The table is UTF-8 and zero-based: symbol 6 reads entry 5, "Blüte".
    return QString::fromUtf8(kNames[symbol - 1]);
}

QString FieldPlaceName(FieldId field)
{
    return QStringLiteral("%1 Ring, Position %2")
        .arg(field.ring == 1 ? QStringLiteral("Innerer") : QStringLiteral("Äußerer"))
        .arg(field.position);
}

QString FieldAccessibleName(int ring, int position, int symbol, unsigned marks)
{
    QString name = FieldPlaceName({ring, position}) + QStringLiteral(": ");
    // An empty field returns here, so its marks are never spoken.
    if (symbol < 1 || symbol > kSymbols)
        return name + QStringLiteral("leer");
    name += SymbolName(symbol);
    // Held hides target, while matched is added to either: ring 1, position 3, symbol 4, held and
    // matched gives "Innerer Ring, Position 3: Stern, gehalten, passt".
    if (marks & kHeldMark)
        name += QStringLiteral(", gehalten");
    else if (marks & kTargetMark)
        name += QStringLiteral(", Ziel");
    if (marks & kMatchedMark)
        name += QStringLiteral(", passt");
    return name;
}

QString TargetAccessibleName(int symbol)
{
    const QString name = SymbolName(symbol);
    return QStringLiteral("Zielsymbol: ") + (name.isEmpty() ? QStringLiteral("leer") : name);
}

QString LegendAccessibleName(int symbol, bool matched)
{
    return matched ? SymbolName(symbol) + QStringLiteral(": passt") : SymbolName(symbol);
}

QString CheckMarkAccessibleName(int symbol)
{
    return QStringLiteral("Haken: %1 passt").arg(SymbolName(symbol));
}

QString SpokenHighscores(const QWidget* window)
{
    QStringList rows;
    for (int rank = 1; rank <= 5; ++rank) {
        const auto* name = window->findChild<QLabel*>(QStringLiteral("n%1").arg(rank));
        const auto* points = window->findChild<QLabel*>(QStringLiteral("p%1").arg(rank));
        if (!name || !points)
            continue;
        // Name and points go in together, so a "%3" inside a player's name stays plain text.
        rows << QStringLiteral("%1. %2, %3 Punkte").arg(rank).arg(name->text(), points->text());
    }
    return rows.join(QStringLiteral(", "));
}

}  // namespace rondelix

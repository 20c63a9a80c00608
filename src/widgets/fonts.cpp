// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace rondelix {
namespace {

// Turns two font names into lists of faces in order of preference. MsSansSerif() and Arial() hand
// their list straight to the font through Make(), while LoadFonts() registers the same faces for
// fonts made by name elsewhere.
const QString kMsSansSerif = QStringLiteral("MS Sans Serif");
const QString kArial = QStringLiteral("Arial");

const QStringList& MsSansSerifFaces()
{
    static const QStringList faces{QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans"),
                                   QStringLiteral("Arimo")};
    return faces;
}

const QStringList& ArialFaces()
{
    static const QStringList faces{kArial, QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    return faces;
}

QFont Make(const QStringList& families, int pixelHeight, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

bool LoadFonts()
{
    // For code that asks for the names themselves.
    QFont::removeSubstitutions(kMsSansSerif);
    // Inserting adds to the substitutes already known, so the name is cleared first; these faces
    // then lead, and a repeated call gives the same list.
    QFont::insertSubstitutions(kMsSansSerif, MsSansSerifFaces());
    QFont::removeSubstitutions(kArial);
    // The list without its first entry, as Arial needs no substitute of its own name.
    QFont::insertSubstitutions(kArial, ArialFaces().mid(1));
    return QFontDatabase::hasFamily(MsSansSerifFaces().first());
}

QFont MsSansSerif(int pixelHeight, bool bold) { return Make(MsSansSerifFaces(), pixelHeight, bold); }

QFont Arial(int pixelHeight, bool bold) { return Make(ArialFaces(), pixelHeight, bold); }

}  // namespace rondelix

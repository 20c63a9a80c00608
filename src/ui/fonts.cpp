/*
 * Turns a pixel height and a weight into a QFont with an ordered list of families, of which Qt
 * uses the first it can find. LoadFonts() sets tahomaLoaded and MsSansSerif() reads it, so a
 * regular font made before Tahoma is registered lacks it and is not updated later. Qt's font
 * database needs the application object, so that must exist before LoadFonts() runs.
 */
#include "fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QStringList>

namespace rondelix {
namespace {

const QString kMsSansSerif = QStringLiteral("MS Sans Serif");
const QString kArial = QStringLiteral("Arial");
const QString kTahoma = QStringLiteral("Tahoma");
const QString kLiberationSans = QStringLiteral("Liberation Sans");

// Stays false after a failed attempt, so the next LoadFonts() tries again, perhaps with another
// folder.
bool tahomaLoaded = false;

bool AddFont(const QString& file, const QString& family)
{
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0)
        return false;
    // A file that loads but lacks the expected family is unregistered again, so a failed call adds
    // no fonts.
    if (QFontDatabase::applicationFontFamilies(id).contains(family))
        return true;
    QFontDatabase::removeApplicationFont(id);
    return false;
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

bool LoadFonts(const QString& fontDir)
{
    // Only the regular face of the package: its tahomabd.ttf is the regular
    // strokes spaced wider, not a bold.
    if (!tahomaLoaded)
        tahomaLoaded = AddFont(QDir(fontDir).filePath(QStringLiteral("tahoma.ttf")), kTahoma);
    // For code that asks for the names themselves.
    QFont::removeSubstitutions(kMsSansSerif);
    // insertSubstitutions() appends to an existing list: without the removal, a Tahoma found on a
    // later call would land behind Liberation Sans.
    QStringList msSubstitutes{kLiberationSans, QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")};
    if (tahomaLoaded)
        msSubstitutes.prepend(kTahoma);
    QFont::insertSubstitutions(kMsSansSerif, msSubstitutes);
    QFont::removeSubstitutions(kArial);
    QFont::insertSubstitutions(kArial, {kLiberationSans, QStringLiteral("Arimo")});
    return tahomaLoaded;
}

QFont MsSansSerif(int pixelHeight, bool bold)
{
    // Tahoma is left out here even when loaded, as only its regular face is registered.
    if (bold) {
        return Make({QStringLiteral("DejaVu Sans Condensed"), kLiberationSans, QStringLiteral("Arimo")},
                    pixelHeight, true);
    }
    QStringList families{kLiberationSans, QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")};
    if (tahomaLoaded)
        families.prepend(kTahoma);
    return Make(families, pixelHeight, false);
}

QFont Arial(int pixelHeight, bool bold)
{
    return Make({kArial, kLiberationSans, QStringLiteral("Arimo")}, pixelHeight, bold);
}

}  // namespace rondelix

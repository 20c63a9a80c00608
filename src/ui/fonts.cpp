#include "fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QStringList>

namespace rondelix {
namespace {

const QString kMsSansSerif = QStringLiteral("MS Sans Serif");
const QString kArial = QStringLiteral("Arial");
const QString kTahoma = QStringLiteral("Tahoma");

bool tahomaLoaded = false;

bool AddFont(const QString& file, const QString& family)
{
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0)
        return false;
    if (QFontDatabase::applicationFontFamilies(id).contains(family))
        return true;
    QFontDatabase::removeApplicationFont(id);
    return false;
}

QFont Make(const QString& family, int pixelHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

bool LoadFonts(const QString& fontDir)
{
    if (!tahomaLoaded) {
        const QDir dir(fontDir);
        // The regular face decides; the bold one is a bonus (without it the
        // regular face is emboldened).
        tahomaLoaded = AddFont(dir.filePath(QStringLiteral("tahoma.ttf")), kTahoma);
        if (tahomaLoaded)
            AddFont(dir.filePath(QStringLiteral("tahomabd.ttf")), kTahoma);
    }
    QFont::removeSubstitutions(kMsSansSerif);
    QStringList msSubstitutes{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                              QStringLiteral("DejaVu Sans")};
    if (tahomaLoaded)
        msSubstitutes.prepend(kTahoma);
    QFont::insertSubstitutions(kMsSansSerif, msSubstitutes);
    QFont::removeSubstitutions(kArial);
    QFont::insertSubstitutions(kArial, {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    return tahomaLoaded;
}

QFont MsSansSerif(int pixelHeight, bool bold)
{
    return Make(kMsSansSerif, pixelHeight, bold);
}

QFont Arial(int pixelHeight, bool bold)
{
    return Make(kArial, pixelHeight, bold);
}

}  // namespace rondelix

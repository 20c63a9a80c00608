#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace rondelix {
namespace {

const QString kMsSansSerif = QStringLiteral("MS Sans Serif");
const QString kArial = QStringLiteral("Arial");

int loadedFontId = -1;

QFont Make(const QString& family, int pixelHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

bool LoadFonts(const QString& msSansSerifFile)
{
    // Arial-metric faces first; Liberation Sans comes with fonts-liberation.
    QFont::insertSubstitutions(kArial, {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    if (loadedFontId < 0 && !msSansSerifFile.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(msSansSerifFile);
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(kMsSansSerif))
            loadedFontId = id;
        else if (id >= 0)
            QFontDatabase::removeApplicationFont(id);
    }
    // Without the file the nearest in metrics is Microsoft's own successor,
    // then the Arial-metric faces it was modelled on.
    QFont::removeSubstitutions(kMsSansSerif);
    if (loadedFontId < 0) {
        QFont::insertSubstitutions(kMsSansSerif,
                                   {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    }
    return loadedFontId >= 0;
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

// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// rondelix_artgen: draws every picture of the game and the desktop icons.
//
//   rondelix_artgen --assets <dir> [--icons <dir>] [--preview <dir>] [--only <name>...]
//
// --assets   writes board.png, symbol1..8.png, checkmark.png, info.png,
//            highscore.png (each also @2x), mainicon.ico and mainicon.png
// --icons    writes the hicolor theme (PNG sizes and the scalable SVG)
// --preview  writes look-at pictures that the game never uses: the board with
//            the symbols at all seventeen boxes and the side panel's legend
#include "art.h"
#include "icon.h"
#include "layout.h"
#include "palette.h"
#include "png.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

using namespace artgen;

namespace {

struct Job {
    QString name;
    std::function<Picture(int)> draw;
};

// Draws a transparent picture the way the game's image controls do: every
// pixel of the key colour is left out.
void drawKeyed(QPainter& p, const QImage& img, QPointF at, double scale)
{
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    QImage keyed = argb;
    const QRgb key = argb.pixel(0, argb.height() - 1);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0xffffff) == (key & 0xffffff))
                line[x] = 0;
    }
    p.drawImage(QRectF(at * scale, QSizeF(img.size())), keyed);
}

bool writePreview(const QString& dir, int scale, const std::vector<QImage>& symbols, const QImage& check,
                  const QImage& board)
{
    QImage out = board.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    using namespace rondelix::layout;
    // Symbol k on the field at position k of either ring, and on the centre.
    for (const FieldBox& box : kFieldBoxes)
        drawKeyed(p, symbols[size_t(box.field.position - 1)], QPointF(box.left, box.top), scale);
    drawKeyed(p, symbols[0], QPointF(kTargetBox.left, kTargetBox.top), scale);
    // The side panel: black, with the legend and every check mark shown.
    p.fillRect(QRectF(kSidePanel.left * scale, kSidePanel.top * scale, kSidePanel.width * scale,
                      kSidePanel.height * scale),
               Qt::black);
    const QPointF panel(kSidePanel.left + kLegendPanel.left, kSidePanel.top + kLegendPanel.top);
    for (const SymbolPlace& s : kLegendPlaces)
        drawKeyed(p, symbols[size_t(s.symbol - 1)], panel + QPointF(s.left, s.top), scale);
    for (const SymbolPlace& h : kMarkPlaces)
        drawKeyed(p, check, panel + QPointF(h.left, h.top), scale);
    p.setPen(Qt::white);
    QFont f = loadFont(QStringLiteral("NimbusSans-Bold.otf"), QStringLiteral("Bold"), 13 * scale);
    p.setFont(f);
    p.drawText(QPointF(4 * scale, 517 * scale), QStringLiteral("Rondelix V1.0"));
    p.end();
    const QString path =
        dir + (scale == 1 ? QStringLiteral("/preview-board.png") : QStringLiteral("/preview-board@2x.png"));
    return out.save(path);
}

struct Options {
    QString assets, icons, preview;
    QStringList only;
    bool wanted(const QString& name) const
    {
        return only.isEmpty() || only.contains(name) ||
               (name.startsWith(QStringLiteral("symbol")) && only.contains(QStringLiteral("symbols")));
    }
};

// The options, or an exit status when there is nothing to do.
std::optional<Options> parseArguments(const QStringList& args, int& status)
{
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QStringLiteral("--assets") && i + 1 < args.size())
            o.assets = args[++i];
        else if (a == QStringLiteral("--icons") && i + 1 < args.size())
            o.icons = args[++i];
        else if (a == QStringLiteral("--preview") && i + 1 < args.size())
            o.preview = args[++i];
        else if (a == QStringLiteral("--only") && i + 1 < args.size())
            o.only << args[++i];
        else {
            std::fprintf(
                stderr,
                "usage: rondelix_artgen --assets <dir> [--icons <dir>] [--preview <dir>] [--only <name>]\n");
            status = 2;
            return std::nullopt;
        }
    }
    if (o.assets.isEmpty() && o.icons.isEmpty() && o.preview.isEmpty()) {
        std::fprintf(stderr, "rondelix_artgen: nothing to do (give --assets, --icons or --preview)\n");
        status = 2;
        return std::nullopt;
    }
    for (const QString& d : {o.assets, o.icons, o.preview})
        if (!d.isEmpty() && !QDir().mkpath(d)) {
            std::fprintf(stderr, "artgen: cannot create %s\n", qPrintable(d));
            status = 1;
            return std::nullopt;
        }
    return o;
}

std::vector<Job> pictureJobs()
{
    std::vector<Job> jobs = {{QStringLiteral("board"), drawBoard}};
    for (int k = 1; k <= 8; ++k)
        jobs.push_back({QStringLiteral("symbol%1").arg(k), [k](int s) { return drawSymbol(k, s); }});
    jobs.push_back({QStringLiteral("checkmark"), drawCheckmark});
    jobs.push_back({QStringLiteral("info"), drawInfo});
    jobs.push_back({QStringLiteral("highscore"), drawHighscore});
    return jobs;
}

// Draws the pictures of one scale into the assets folder and, when asked
// for, the preview of that scale.
bool drawScale(const Options& o, int scale)
{
    bool ok = true;
    std::vector<QImage> symbols(8);
    QImage check, board;
    const bool needAll = !o.preview.isEmpty();
    for (const Job& job : pictureJobs()) {
        const bool isSym = job.name.startsWith(QStringLiteral("symbol"));
        const bool forPreview = needAll && (isSym || job.name == QStringLiteral("board") ||
                                            job.name == QStringLiteral("checkmark"));
        if (!o.wanted(job.name) && !forPreview)
            continue;
        const Picture pic = job.draw(scale);
        QuantiseOptions opt;
        opt.key = pic.transparent ? &pic.key : nullptr;
        const QImage indexed = quantise(pic.rgb, opt);
        if (!o.assets.isEmpty() && o.wanted(job.name)) {
            const QString file = job.name + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
            const QString path = o.assets + QLatin1Char('/') + file;
            if (!writePng(indexed, path)) {
                std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
                ok = false;
            } else {
                std::printf("  %-20s %4d x %-4d %3d colours\n", qPrintable(file), indexed.width(),
                            indexed.height(), indexed.colorCount());
            }
        }
        if (isSym)
            symbols[size_t(job.name.mid(6).toInt() - 1)] = indexed;
        else if (job.name == QStringLiteral("checkmark"))
            check = indexed;
        else if (job.name == QStringLiteral("board"))
            board = indexed;
    }
    if (needAll)
        ok = writePreview(o.preview, scale, symbols, check, board) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int status = 0;
    const std::optional<Options> options = parseArguments(app.arguments(), status);
    if (!options)
        return status;
    const Options& o = *options;

    bool ok = true;
    if (!o.assets.isEmpty() || !o.preview.isEmpty()) {
        for (int scale : {1, 2})
            ok = drawScale(o, scale) && ok;
        if (!o.assets.isEmpty() && o.wanted(QStringLiteral("mainicon")))
            ok = writeIconFiles(o.assets) && ok;
    }
    if (!o.icons.isEmpty())
        ok = writeIconTheme(o.icons) && ok;
    return ok ? 0 : 1;
}

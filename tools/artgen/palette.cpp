// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace artgen {

namespace {

// Channel weights of the colour distance: green matters most to the eye, and
// blue is kept high enough that the sky's gradients do not band.
constexpr float kWr = 3.f, kWg = 4.f, kWb = 2.f;

// One colour of the histogram, in channel units of 0 to 255, with n as the number of pixels it
// stands for. The channels are fractional when several colours were merged into one entry.
struct Entry {
    float c[3];
    double n;
};

// Squared and weighted distance. The root is left out because callers only compare results. A
// difference of 10 counts 400 in green but 200 in blue.
float distance2(const float* a, const float* b)
{
    const float dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return kWr * dr * dr + kWg * dg * dg + kWb * db * db;
}

// A group of colours that will become one palette entry. medianCut never leaves one empty, which
// its division by the weight relies on.
struct Box {
    std::vector<Entry> entries;
    double weight() const
    {
        double n = 0;
        for (const auto& e : entries)
            n += e.n;
        return n;
    }
    // Weighted spread along the widest channel: which box to split next.
    std::pair<double, int> spread() const
    {
        double best = -1;
        int axis = 0;
        const double wts[3] = {kWr, kWg, kWb};
        for (int a = 0; a < 3; ++a) {
            double s = 0, s2 = 0, n = 0;
            for (const auto& e : entries) {
                s += e.c[a] * e.n;
                s2 += double(e.c[a]) * e.c[a] * e.n;
                n += e.n;
            }
            // The variance as mean of squares minus square of the mean, times n, which gives the
            // summed squared error. Two green values 0 and 10 with one pixel each have s = 10 and
            // s2 = 100, so (50 - 25) * 2 * 4 = 200. Multiplying by n lets a populous box win over
            // a small one with the same variance.
            const double var = n > 0 ? (s2 / n - (s / n) * (s / n)) * n * wts[a] : 0;
            if (var > best) {
                best = var;
                axis = a;
            }
        }
        // A box with a single entry cannot be divided, so it reports -1 and medianCut passes over
        // it.
        return {entries.size() > 1 ? best : -1, axis};
    }
};

// Starts with one box of all the colours and keeps splitting the box with the largest weighted
// error until there are n boxes. The result can hold fewer than n centres when no box is left that
// can be split. The entries must not be empty, since the first box is averaged even if it is never
// split.
std::vector<std::array<float, 3>> medianCut(std::vector<Entry> entries, int n)
{
    std::vector<Box> boxes(1);
    boxes[0].entries = std::move(entries);
    while (int(boxes.size()) < n) {
        int pick = -1;
        // Starting at 0 with a strict comparison means that a box with no spread is not picked,
        // and pick stays at -1 to end the loop.
        double best = 0;
        int axis = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            const auto [s, a] = boxes[size_t(i)].spread();
            if (s > best) {
                best = s;
                pick = i;
                axis = a;
            }
        }
        if (pick < 0)
            break;
        auto& es = boxes[size_t(pick)].entries;
        std::sort(es.begin(), es.end(), [axis](const Entry& a, const Entry& b) {
            if (a.c[axis] != b.c[axis])
                return a.c[axis] < b.c[axis];
            // Equal values on the split axis are ordered by the whole colour. Without this the
            // place of equal entries, and so the palette, would depend on how the library's sort
            // treats ties.
            return std::lexicographical_compare(a.c, a.c + 3, b.c, b.c + 3);
        });
        const double half = boxes[size_t(pick)].weight() / 2;
        double acc = 0;
        size_t cut = 1;
        // The last entry is not visited and cut begins at 1, so both halves keep at least one
        // entry. Weights 1, 2, 3, 2 have half = 4; the sum reaches 6 at i = 2, so cut = 3 and the
        // last colour goes to the new box.
        for (size_t i = 0; i < es.size() - 1; ++i) {
            acc += es[i].n;
            if (acc >= half) {
                cut = i + 1;
                break;
            }
        }
        // The upper part has to be copied before es is shortened. The push_back comes last because
        // es refers to an element of boxes, and growing the vector may move it.
        Box other;
        other.entries.assign(es.begin() + long(cut), es.end());
        es.resize(cut);
        boxes.push_back(std::move(other));
    }
    std::vector<std::array<float, 3>> centres;
    for (const auto& b : boxes) {
        double s[3] = {0, 0, 0}, weight = 0;
        for (const auto& e : b.entries) {
            for (int a = 0; a < 3; ++a)
                s[a] += e.c[a] * e.n;
            weight += e.n;
        }
        centres.push_back({float(s[0] / weight), float(s[1] / weight), float(s[2] / weight)});
    }
    return centres;
}

// Linear search from index first on; a tie goes to the lower index. mapPixels passes 1 as first to
// keep opaque pixels off the key entry.
int nearest(const std::vector<std::array<float, 3>>& pal, const float* c, int first)
{
    int best = first;
    float bd = 1e30f;
    for (int i = first; i < int(pal.size()); ++i) {
        const float d = distance2(pal[size_t(i)].data(), c);
        if (d < bd) {
            bd = d;
            best = i;
        }
    }
    return best;
}

// Each round assigns all entries to their nearest centre before any centre moves, then puts each
// centre at the weighted mean of its entries. A centre that attracted nothing stays where it was,
// which avoids a division by zero and keeps the palette's size.
void kmeans(std::vector<std::array<float, 3>>& centres, const std::vector<Entry>& entries, int iterations)
{
    for (int it = 0; it < iterations; ++it) {
        std::vector<std::array<double, 4>> acc(centres.size(), {0, 0, 0, 0});
        for (const auto& e : entries) {
            const int k = nearest(centres, e.c, 0);
            for (int a = 0; a < 3; ++a)
                acc[size_t(k)][size_t(a)] += e.c[a] * e.n;
            acc[size_t(k)][3] += e.n;
        }
        for (size_t k = 0; k < centres.size(); ++k)
            if (acc[k][3] > 0)
                for (int a = 0; a < 3; ++a)
                    centres[k][size_t(a)] = float(acc[k][size_t(a)] / acc[k][3]);
    }
}

using Palette = std::vector<std::array<float, 3>>;

// Which pixels become the key; none without a key.
class KeyMask {
public:
    // Keeps only the pointer, so the vector must outlive the mask. It is read row by row, so width
    // must be that of the picture it was made for.
    KeyMask(const std::vector<bool>* key, int width) : key_(key), width_(width) {}
    bool operator()(int x, int y) const { return key_ && (*key_)[size_t(y) * size_t(width_) + size_t(x)]; }

private:
    const std::vector<bool>* key_;
    int width_;
};

// Histogram of the opaque colours.
std::map<uint32_t, double> histogram(const QImage& rgb, const KeyMask& isKey)
{
    // The ordered map makes the palette independent of where in the picture a colour first occurs.
    // The alpha byte is masked off so that it cannot split one colour into two.
    std::map<uint32_t, double> hist;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (!isKey(x, y))
                hist[line[x] & 0xffffffu] += 1;
    }
    return hist;
}

// The colours to build a palette from. Large pictures are binned to 6 bits
// a channel (the mapping to the palette uses full colour).
std::vector<Entry> paletteEntries(const std::map<uint32_t, double>& hist)
{
    const bool bin = hist.size() > 40000;
    std::map<uint32_t, std::pair<std::array<double, 3>, double>> binned;
    for (const auto& [c, n] : hist) {
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        // With binning, (200, 100, 50) becomes 50, 25, 12 and the key 206412; red 201 falls into
        // the same bin. The sums below use the full values, so an entry is the true mean of its
        // colours and not the corner of its bin.
        const uint32_t k = bin ? uint32_t(((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2)) : c;
        auto& slot = binned[k];
        slot.first[0] += r * n;
        slot.first[1] += g * n;
        slot.first[2] += b * n;
        slot.second += n;
    }
    std::vector<Entry> entries;
    entries.reserve(binned.size());
    for (const auto& [k, v] : binned)
        entries.push_back(
            {{float(v.first[0] / v.second), float(v.first[1] / v.second), float(v.first[2] / v.second)},
             v.second});
    return entries;
}

// At most `room` opaque colours, never exact black: the colours themselves
// where they fit, else median cut refined by k-means.
Palette opaqueColours(const std::map<uint32_t, double>& hist, int room)
{
    Palette pal;
    if (int(hist.size()) <= room) {
        for (const auto& [c, n] : hist)
            pal.push_back({float(qRed(c)), float(qGreen(c)), float(qBlue(c))});
    } else {
        const std::vector<Entry> entries = paletteEntries(hist);
        pal = medianCut(entries, room);
        kmeans(pal, entries, 8);
    }
    // Rounding happens here and not when the colour table is written, so mapPixels measures its
    // errors against exactly the colours the file will show.
    for (auto& p : pal) {
        for (auto& ch : p)
            ch = std::round(std::clamp(ch, 0.f, 255.f));
        if (p[0] == 0 && p[1] == 0 && p[2] == 0)
            p = {1, 1, 1};
    }
    return pal;
}

// Maps every pixel to the palette's nearest colour from index `first` on,
// with Floyd-Steinberg error diffusion of the given strength (serpentine;
// the error never crosses into the key).
void mapPixels(const QImage& rgb, const Palette& pal, int first, float strength, const KeyMask& isKey,
               QImage& out)
{
    const int w = rgb.width(), h = rgb.height();
    // Two rows of pending error used in turn, chosen by the lowest bit of the row number. Each has
    // a spare cell on both sides, and the + 1 in errRow makes x = -1 a valid index.
    std::vector<std::array<float, 3>> err(size_t(w + 2) * 2, {0, 0, 0});
    auto errRow = [&](int row) { return err.data() + size_t(row & 1) * size_t(w + 2) + 1; };
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* o = out.scanLine(y);
        // The next row's buffer still holds the errors of row y - 1 and must be cleared before
        // anything is pushed into it.
        auto *cur = errRow(y), *next = errRow(y + 1);
        for (int x = -1; x <= w; ++x)
            next[x] = {0, 0, 0};
        const bool ltr = (y % 2) == 0;
        for (int i = 0; i < w; ++i) {
            const int x = ltr ? i : w - 1 - i;
            if (isKey(x, y)) {
                o[x] = 0;
                continue;
            }
            float c[3] = {float(qRed(line[x])) + cur[x][0], float(qGreen(line[x])) + cur[x][1],
                          float(qBlue(line[x])) + cur[x][2]};
            // Clamping before the search also limits the error passed on, since e is taken from
            // the clamped value. Otherwise error could pile up across an area whose colours the
            // palette cannot reach.
            for (auto& ch : c)
                ch = std::clamp(ch, 0.f, 255.f);
            const int k = nearest(pal, c, first);
            o[x] = uchar(k);
            if (strength <= 0)
                continue;
            // On rows that run right to left the pattern is mirrored, so that the largest share
            // still goes to a pixel not yet mapped. An error of 16 is shared out as 7, 3, 5 and 1.
            const int dir = ltr ? 1 : -1;
            for (size_t a = 0; a < 3; ++a) {
                const float e = (c[a] - pal[size_t(k)][a]) * strength;
                const auto push = [&](std::array<float, 3>* row, int xx, int yy, float part) {
                    // A share aimed outside the picture or at a key pixel is dropped, not given to
                    // the other neighbours.
                    if (xx < 0 || xx >= w || yy >= h || isKey(xx, yy))
                        return;
                    row[xx][a] += e * part;
                };
                push(cur, x + dir, y, 7.f / 16);
                push(next, x - dir, y + 1, 3.f / 16);
                push(next, x, y + 1, 5.f / 16);
                push(next, x + dir, y + 1, 1.f / 16);
            }
        }
    }
}

}  // namespace

// Counts the colours, builds the palette and then maps the pixels to it. mapPixels stores indices
// as single bytes, so opt.colours must not exceed 256.
QImage quantise(const QImage& src, const QuantiseOptions& opt)
{
    const QImage rgb = src.convertToFormat(QImage::Format_RGB32);
    const KeyMask isKey(opt.key, rgb.width());
    const std::map<uint32_t, double> hist = histogram(rgb, isKey);
    // The key takes one entry, so 256 colours leave room for 255 opaque ones.
    const int room = opt.key ? opt.colours - 1 : opt.colours;
    // When the colours fit as they are, dithering is switched off, since there is no reduction
    // error worth spreading.
    const bool exact = int(hist.size()) <= room;

    Palette pal;
    // The key has to go in first: mapPixels writes index 0 for key pixels and searches from index
    // 1.
    if (opt.key)
        pal.push_back({0, 0, 0});
    const Palette opaque = opaqueColours(hist, room);
    pal.insert(pal.end(), opaque.begin(), opaque.end());

    QImage out(rgb.width(), rgb.height(), QImage::Format_Indexed8);
    out.setColorCount(int(pal.size()));
    for (int i = 0; i < int(pal.size()); ++i)
        out.setColor(i, qRgb(int(pal[size_t(i)][0]), int(pal[size_t(i)][1]), int(pal[size_t(i)][2])));
    out.setDotsPerMeterX(rgb.dotsPerMeterX());
    out.setDotsPerMeterY(rgb.dotsPerMeterY());
    mapPixels(rgb, pal, opt.key ? 1 : 0, exact ? 0.f : opt.dither, isKey, out);
    return out;
}

}  // namespace artgen

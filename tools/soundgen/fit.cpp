// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fit.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

std::size_t sliceCount(std::size_t samples) { return (samples + kSlice - 1) / kSlice; }

// The loudest a sample may go below and above silence, in full-scale
// units: the peak's own level, but never the last step of the 8-bit range
// (0 and 255), where a sample would sound clipped. Rounding stays inside.
constexpr double kMostBelow = 127.4 / 128.0;
constexpr double kMostAbove = 126.4 / 128.0;

// The limiter's gain dips in over 1 ms before a sample that would pass the
// ceiling and recovers over 4 ms after it (raised cosines): the waveform
// keeps its shape, only its level bends, and no run of samples is
// flattened against the ceiling as a clipper or a static soft ceiling
// would flatten it.
constexpr std::size_t kAttack = 22;
constexpr std::size_t kRelease = 88;

void limit(Signal& s, double below, double above)
{
    std::vector<double> logGain(s.size(), 0.0);
    const auto shape = [](double d, std::size_t width) {
        return 0.5 + 0.5 * std::cos(kPi * d / double(width));
    };
    for (std::size_t k = 0; k < s.size(); ++k) {
        const double ceiling = s[k] < 0 ? below : above;
        const double v = std::fabs(s[k]);
        if (v <= ceiling)
            continue;
        const double need = std::log(ceiling / v);
        const std::size_t from = k >= kAttack ? k - kAttack + 1 : 0;
        const std::size_t to = std::min(s.size(), k + kRelease);
        for (std::size_t n = from; n < to; ++n) {
            const double w = n < k ? shape(double(k - n), kAttack) : shape(double(n - k), kRelease);
            logGain[n] = std::min(logGain[n], need * w);
        }
    }
    for (std::size_t n = 0; n < s.size(); ++n)
        s[n] *= std::exp(logGain[n]);
}

// The last stretch of a cue falls to silence along a raised cosine, so
// that the step into the silence after it is no louder than one sample
// step: no tick at the end, and a cue that ends at full level dies away
// instead of stopping dead.
void fadeOut(Signal& s, double seconds)
{
    const std::size_t n = std::min(s.size(), std::size_t(std::lround(seconds * kRate)));
    for (std::size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= ramp(double(i), 0.0, double(n));
}

// Per-sample gain: one value per slice, blended in the log domain over at
// most 20 ms around each boundary so that no step is heard.
std::vector<double> gainCurve(const std::vector<double>& gains, std::size_t samples)
{
    std::vector<double> curve(samples);
    const std::size_t slices = gains.size();
    for (std::size_t n = 0; n < samples; ++n) {
        const std::size_t i = n / kSlice;
        double lg = std::log(gains[i]);
        // Blend towards the neighbour whose boundary is near.
        const std::size_t start = i * kSlice;
        const std::size_t end = std::min(samples, start + kSlice);
        const auto halfWidth = [&](std::size_t a, std::size_t b) {
            const std::size_t lenA = std::min(samples, (a + 1) * kSlice) - a * kSlice;
            const std::size_t lenB = std::min(samples, (b + 1) * kSlice) - b * kSlice;
            return double(std::min<std::size_t>({220, lenA / 2, lenB / 2}));
        };
        if (i > 0) {
            const double h = halfWidth(i - 1, i);
            const double d = double(n - start) + 0.5;
            if (h > 0 && d < h) {
                const double w = ramp(d, -h, h);
                lg = (1 - w) * std::log(gains[i - 1]) + w * lg;
            }
        }
        if (i + 1 < slices) {
            const double h = halfWidth(i, i + 1);
            const double d = double(end - n) - 0.5;
            if (h > 0 && d < h) {
                const double w = ramp(-d, -h, h);
                lg = (1 - w) * lg + w * std::log(gains[i + 1]);
            }
        }
        curve[n] = std::exp(lg);
    }
    return curve;
}

std::vector<std::uint8_t> render(const Signal& raw, const std::vector<double>& gains, const Target& target)
{
    const std::vector<double> curve = gainCurve(gains, raw.size());
    Signal s(raw.size());
    for (std::size_t n = 0; n < raw.size(); ++n)
        s[n] = raw[n] * curve[n];
    const double c = target.peak / 100.0;
    const double below = std::min(c, kMostBelow), above = std::min(c, kMostAbove);
    // Limiting a lopsided waveform moves its mean; the cue is set back on
    // silence, and what that pushes past the ceiling is limited again.
    limit(s, below, above);
    double mean = 0;
    for (const double v : s)
        mean += v;
    mean /= double(s.size());
    for (double& v : s)
        v -= mean;
    limit(s, below, above);
    fadeOut(s, target.fadeSeconds);
    return quantise(s);
}

}  // namespace

std::vector<std::uint8_t> quantise(const Signal& s)
{
    std::vector<std::uint8_t> q(s.size());
    for (std::size_t n = 0; n < s.size(); ++n)
        q[n] = std::uint8_t(std::clamp(std::lround(128.0 + 128.0 * s[n]), 0L, 255L));
    return q;
}

Course measure(const std::vector<std::uint8_t>& samples)
{
    Course c;
    if (samples.empty())
        return c;
    double sum = 0;
    for (auto v : samples)
        sum += v;
    c.mean = sum / double(samples.size());
    for (std::size_t start = 0; start < samples.size(); start += kSlice) {
        const std::size_t end = std::min(samples.size(), start + kSlice);
        double e = 0;
        for (std::size_t n = start; n < end; ++n) {
            const double d = (samples[n] - c.mean) / 128.0;
            e += d * d;
            c.peak = std::max(c.peak, std::fabs(d) * 100.0);
        }
        c.rms.push_back(std::sqrt(e / double(end - start)) * 100.0);
    }
    return c;
}

Fitted fit(const Signal& synthesised, const Target& target)
{
    Fitted f;
    // Turn the cue so that its largest excursion points down: full scale is
    // 0 below the mean but only 255 above it.
    Signal raw(synthesised);
    if (*std::max_element(raw.begin(), raw.end()) > -*std::min_element(raw.begin(), raw.end()))
        for (double& v : raw)
            v = -v;
    const std::size_t slices = sliceCount(target.samples);

    // The synthesis' own course, scaled so that its loudest slice matches
    // the target's loudest: the gains then say how far the fit bends it.
    {
        std::vector<double> r(slices, 0.0);
        double peak = 0, loudest = 0;
        for (std::size_t i = 0; i < slices; ++i) {
            const std::size_t start = i * kSlice;
            const std::size_t end = std::min(raw.size(), start + kSlice);
            double e = 0;
            for (std::size_t n = start; n < end; ++n) {
                e += raw[n] * raw[n];
                peak = std::max(peak, std::fabs(raw[n]));
            }
            r[i] = std::sqrt(e / double(end - start));
            loudest = std::max(loudest, r[i]);
        }
        double wanted = 0;
        for (const double v : target.rms)
            wanted = std::max(wanted, v);
        f.rawScale = loudest > 0 ? wanted / 100.0 / loudest : 1.0;
        for (double& v : r)
            v *= f.rawScale * 100.0;
        f.raw.rms = r;
        f.raw.peak = peak * f.rawScale * 100.0;
    }

    std::vector<double> gains(slices, 1.0);
    for (std::size_t i = 0; i < slices; ++i) {
        const std::size_t start = i * kSlice;
        const std::size_t end = std::min(raw.size(), start + kSlice);
        double e = 0;
        for (std::size_t n = start; n < end; ++n)
            e += raw[n] * raw[n];
        const double r = std::sqrt(e / double(end - start));
        gains[i] = r > 1e-9 ? target.rms[i] / 100.0 / r : 1.0;
    }

    for (f.iterations = 1; f.iterations <= 600; ++f.iterations) {
        f.samples = render(raw, gains, target);
        f.course = measure(f.samples);
        double worst = 0;
        for (std::size_t i = 0; i < slices; ++i)
            worst = std::max(worst, std::fabs(f.course.rms[i] - target.rms[i]));
        if (worst < 0.12 && std::fabs(f.course.peak - target.peak) < 0.9) {
            f.converged = true;
            break;
        }
        for (std::size_t i = 0; i < slices; ++i) {
            const double m = f.course.rms[i];
            if (m <= 1e-6)
                continue;
            gains[i] = std::clamp(gains[i] * std::pow(target.rms[i] / m, 0.7), 1e-4, 1e4);
        }
    }
    f.gains = gains;
    return f;
}

}  // namespace soundgen

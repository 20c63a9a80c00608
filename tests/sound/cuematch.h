// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Finding a cue in a recording of the sink's monitor: where it lies, and
// how much of it was heard sample for sample.
#pragma once

#include "catalogue.h"
#include "wavereader.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rdxtest::cue {

constexpr int kBlock = 220;                     // 10 ms
constexpr double kOnset = 0.02;                 // louder than this is sound
constexpr double kSampleTolerance = 1.5 / 256;  // under one 8-bit step
// A monitor misses what a sink renders in the moment it rewinds to take a
// new stream in at once: up to one sink latency of the new stream's start
// never reaches the recording (the sink itself plays it). This much of a
// cue's start is therefore not asked of the recording.
constexpr int kStartSlack = kRate * 30 / 1000;
// A cue's stream stays open for half a second of silence after it (see the
// player); this is how much longer than the cue ending may take in all.
constexpr int kEndSlackMs = 1500;

inline std::vector<double> CueSamples(const QString& cue)
{
    return ReadWave(cue.toUpper() + ".wav").samples();
}

inline qsizetype FirstLoud(const std::vector<double>& s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > kOnset)
            return qsizetype(i);
    return -1;
}

struct Match {
    qsizetype lag = -1;  // the cue's sample i is the recording's lag + i
    double correlation = 0;
};

// Where cue x lies in recording r, judged on 2048 samples of x from just
// after its start, for lags in [from, to].
inline Match Locate(const std::vector<double>& r, const std::vector<double>& x, qsizetype from, qsizetype to)
{
    Match best;
    const qsizetype start = std::max<qsizetype>(0, FirstLoud(x)) + kStartSlack;
    const qsizetype len = std::min<qsizetype>(2048, qsizetype(x.size()) - start);
    if (len <= 0)
        return best;
    double xx = 0;
    for (qsizetype i = 0; i < len; ++i)
        xx += x[start + i] * x[start + i];
    from = std::max<qsizetype>(from, -start);
    to = std::min<qsizetype>(to, qsizetype(r.size()) - start - len);
    for (qsizetype lag = from; lag <= to; ++lag) {
        double rx = 0, rr = 0;
        const double* rp = r.data() + lag + start;
        const double* xp = x.data() + start;
        for (qsizetype i = 0; i < len; ++i) {
            rx += rp[i] * xp[i];
            rr += rp[i] * rp[i];
        }
        const double c = rr > 0 ? rx / std::sqrt(rr * xx) : 0;
        if (c > best.correlation) {
            best.correlation = c;
            best.lag = lag;
        }
    }
    return best;
}

// What of cue x the recording holds, sample for sample, from lag on. It
// begins within the start slack. A loaded server may let a stream run dry
// for a moment: the sink then plays silence and goes on with the stream
// where it stopped, which the recording shows as a run of zeros, perhaps
// (around the sink's rewind) with a few samples of the stream missing.
// Such gaps are followed and counted; anything else ends what was heard.
struct Segment {
    qsizetype from, to;  // samples of x
    qsizetype lag;       // x[i] is r[lag + i]
};

struct Heard {
    std::vector<Segment> segments;
    qsizetype inserted = 0;  // zeros the sink put in
    qsizetype lost = 0;      // samples of x skipped inside gaps
    qsizetype begin() const { return segments.empty() ? -1 : segments.front().from; }
    qsizetype end() const { return segments.empty() ? -1 : segments.back().to; }
    qsizetype lastLag() const { return segments.empty() ? 0 : segments.back().lag; }
};

inline Heard Listen(const std::vector<double>& r, const std::vector<double>& x, qsizetype lag)
{
    const qsizetype total = qsizetype(x.size());
    const auto matches = [&](qsizetype i, qsizetype at) {
        const qsizetype j = at + i;
        return j >= 0 && j < qsizetype(r.size()) &&
               std::fabs(r[std::size_t(j)] - x[std::size_t(i)]) <= kSampleTolerance;
    };
    const auto blockMatches = [&](qsizetype from, qsizetype at) {
        const qsizetype end = std::min(total, from + kBlock);
        for (qsizetype i = from; i < end; ++i)
            if (!matches(i, at))
                return false;
        return true;
    };
    Heard h;
    qsizetype n = -1;
    const qsizetype latest = std::max<qsizetype>(0, FirstLoud(x)) + kStartSlack;
    for (qsizetype b = 0; b <= latest && b < total; ++b)
        if (blockMatches(b, lag)) {
            n = b;
            break;
        }
    if (n < 0)
        return h;
    for (;;) {
        Segment seg{n, n, lag};
        while (n < total && blockMatches(n, lag))
            n = std::min(total, n + kBlock);
        while (n < total && matches(n, lag))
            ++n;
        seg.to = n;
        h.segments.push_back(seg);
        if (n == total || h.segments.size() > 8)
            break;
        const qsizetype p = lag + n;
        qsizetype zeros = 0;
        while (p + zeros < qsizetype(r.size()) && std::fabs(r[std::size_t(p + zeros)]) <= kSampleTolerance)
            ++zeros;
        if (zeros == 0)
            break;
        qsizetype resume = -1;
        for (qsizetype skipped = 0; skipped <= kStartSlack && n + skipped < total; ++skipped)
            if (blockMatches(n + skipped, p + zeros - (n + skipped))) {
                resume = skipped;
                break;
            }
        if (resume < 0)
            break;
        h.lost += resume;
        h.inserted += zeros - resume;
        n += resume;
        lag = p + zeros - n;
    }
    return h;
}

inline QString Describe(const QString& cue, const Heard& h, std::size_t total)
{
    return QString("%1: samples %2..%3 of %4 heard, %5 ms of silence put in, %6 samples skipped in %7 gaps")
        .arg(cue)
        .arg(h.begin())
        .arg(h.end())
        .arg(total)
        .arg(h.inserted * 1000 / kRate)
        .arg(h.lost)
        .arg(h.segments.size() - 1);
}

}  // namespace rdxtest::cue

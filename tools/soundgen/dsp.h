// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Small synthesis toolkit for the cue generator: oscillators, filters,
// envelopes, a seeded noise source and a room. Everything is deterministic,
// so the cues come out byte for byte the same on every run.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr double kRate = 22050.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<double>;

inline double timeOf(std::size_t n) { return double(n) / kRate; }
inline std::size_t sampleAt(double seconds) { return std::size_t(std::lround(seconds * kRate)); }

// xorshift64*: fixed seed in, same noise out, on every platform (the
// standard library's distributions are not specified bit for bit).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t next()
    {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 2685821657736338717ull;
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double bipolar() { return 2.0 * uniform() - 1.0; }

private:
    std::uint64_t s_;
};

// RBJ biquads (direct form I).
class Biquad {
public:
    static Biquad lowpass(double f, double q) { return make(f, q, Kind::Low); }
    static Biquad highpass(double f, double q) { return make(f, q, Kind::High); }
    static Biquad bandpass(double f, double q) { return make(f, q, Kind::Band); }

    double operator()(double x)
    {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    void run(Signal& s)
    {
        for (double& v : s)
            v = (*this)(v);
    }

private:
    enum class Kind { Low, High, Band };
    static Biquad make(double f, double q, Kind kind)
    {
        const double w = kTwoPi * f / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
        case Kind::Low:
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
            break;
        case Kind::High:
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
            break;
        case Kind::Band:  // 0 dB at the centre
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
        }
        const double a0 = 1 + alpha;
        Biquad f2;
        f2.b0_ = b0 / a0;
        f2.b1_ = b1 / a0;
        f2.b2_ = b2 / a0;
        f2.a1_ = -2 * c / a0;
        f2.a2_ = (1 - alpha) / a0;
        return f2;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Sine oscillator whose frequency may change from sample to sample.
class Osc {
public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    double operator()(double freq)
    {
        const double v = std::sin(phase_);
        phase_ += kTwoPi * freq / kRate;
        if (phase_ > kTwoPi)
            phase_ -= kTwoPi;
        return v;
    }

private:
    double phase_;
};

// Smooth 0..1 ramp over [a, b] (raised cosine); 0 before, 1 after.
inline double ramp(double t, double a, double b)
{
    if (t <= a)
        return 0.0;
    if (t >= b)
        return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * (t - a) / (b - a));
}

// A struck resonance: a decaying sine that starts at t0 with a short
// attack so that it does not click harder than the strike itself.
struct Mode {
    double freq;
    double amp;
    double tau;  // amplitude decay time constant, seconds
    double attack = 0.0005;
    double phase = 0.0;
};

inline void strike(Signal& s, double t0, const Mode& m)
{
    for (std::size_t n = sampleAt(t0); n < s.size(); ++n) {
        const double t = timeOf(n) - t0;
        const double env = m.amp * std::exp(-t / m.tau) * ramp(t, 0.0, m.attack);
        if (t > 12 * m.tau)
            break;
        s[n] += env * std::sin(kTwoPi * m.freq * t + m.phase);
    }
}

// A short noise burst, filtered, with an exponential decay: the contact
// noise of a strike.
inline void click(Signal& s, double t0, double amp, double tau, Biquad filter, Rng& rng)
{
    for (std::size_t n = sampleAt(t0); n < s.size(); ++n) {
        const double t = timeOf(n) - t0;
        if (t > 14 * tau)
            break;
        s[n] += amp * std::exp(-t / tau) * filter(rng.bipolar());
    }
}

inline void removeDc(Signal& s)
{
    double x1 = 0, y1 = 0;
    for (double& v : s) {
        const double y = v - x1 + 0.997 * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
}

inline void mix(Signal& into, const Signal& from, double gain)
{
    for (std::size_t n = 0; n < into.size() && n < from.size(); ++n)
        into[n] += gain * from[n];
}

// A small Schroeder room (four combs, two all-passes) for a sense of
// space behind the longer cues. Returns the wet signal only.
inline Signal room(const Signal& dry, double decaySeconds, double damping)
{
    static constexpr int kCombs[4] = {1116, 1188, 1277, 1356};
    static constexpr int kPasses[2] = {225, 556};
    Signal wet(dry.size(), 0.0);
    for (int len : kCombs) {
        const int d = len * int(kRate) / 44100;
        const double g = std::pow(10.0, -3.0 * d / kRate / decaySeconds);
        std::vector<double> buf(std::size_t(d), 0.0);
        double lp = 0;
        std::size_t i = 0;
        for (std::size_t n = 0; n < dry.size(); ++n) {
            const double out = buf[i];
            lp = out * (1 - damping) + lp * damping;
            buf[i] = dry[n] + g * lp;
            i = (i + 1) % buf.size();
            wet[n] += out * 0.25;
        }
    }
    for (int len : kPasses) {
        const int d = len * int(kRate) / 44100;
        std::vector<double> buf(std::size_t(d), 0.0);
        std::size_t i = 0;
        for (double& v : wet) {
            const double b = buf[i];
            const double out = -v + b;
            buf[i] = v + 0.5 * b;
            i = (i + 1) % buf.size();
            v = out;
        }
    }
    return wet;
}

}  // namespace soundgen

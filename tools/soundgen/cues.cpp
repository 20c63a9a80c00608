// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cues.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {

namespace {

// Picking up a piece: a light, bright tap of a hard piece, its short glassy
// ring, and a fainter tick as it leaves the board.
Signal auswahl(std::size_t samples)
{
    Signal s(samples, 0.0);
    Rng rng(0xA05A41u);
    click(s, 0.0010, 0.9, 0.0006, Biquad::highpass(2800, 0.7), rng);
    for (const Mode& m :
         {Mode{2093.0, 0.50, 0.020}, Mode{3330.0, 0.40, 0.012}, Mode{4710.0, 0.25, 0.007},
          Mode{6280.0, 0.15, 0.004}, Mode{1046.5, 0.18, 0.015}, Mode{2093.0, 0.035, 0.090, 0.0005, 1.3}})
        strike(s, 0.0012, m);
    click(s, 0.198, 0.085, 0.0005, Biquad::highpass(3500, 0.7), rng);
    for (const Mode& m : {Mode{2637.0, 0.075, 0.012}, Mode{4190.0, 0.050, 0.007}})
        strike(s, 0.1985, m);
    removeDc(s);
    return s;
}

// A refused click: a dull, steady buzz on 238 Hz, its energy in the first
// four harmonics, after 50 ms of quiet.
Signal fehler(std::size_t samples)
{
    constexpr double f0 = 238.0;
    constexpr std::array<double, 8> amp = {1.0, 0.85, 0.70, 0.55, 0.12, 0.07, 0.04, 0.02};
    const auto wave = [&](double t) {
        double v = 0;
        for (std::size_t k = 0; k < amp.size(); ++k)
            v += amp[k] * std::cos(kTwoPi * f0 * double(k + 1) * t);
        return v;
    };
    // The cue holds its full level into its last slice (six samples, which
    // a fade would empty), so it cannot fade out: the waveform is placed so
    // that it ends on a steep zero crossing instead of on a crest, and the
    // step into the silence after it is no tick.
    const double period = 1.0 / f0;
    double rms = 0;
    for (double a : amp)
        rms += a * a / 2;
    rms = std::sqrt(rms);
    const double tEnd = timeOf(samples - 1);
    double shift = 0, best = 1e9;
    for (int i = 0; i < 400; ++i) {
        const double d = period * i / 400.0;
        const double last = std::fabs(wave(tEnd + d));
        double e = 0;
        for (std::size_t n = samples - 6; n < samples; ++n)
            e += wave(timeOf(n) + d) * wave(timeOf(n) + d);
        const double tailRms = std::sqrt(e / 6.0);
        const double score = last + std::fabs(tailRms - rms);
        if (score < best) {
            best = score;
            shift = d;
        }
    }
    Signal s(samples, 0.0);
    for (std::size_t n = 0; n < samples; ++n) {
        const double t = timeOf(n);
        s[n] = ramp(t, 0.055, 0.125) * wave(t + shift) * 0.2;
    }
    return s;
}

// A move: the piece slides over the wood, is set down with a knock, bounces
// once and the board rings on for a moment.
Signal setzen(std::size_t samples)
{
    Signal s(samples, 0.0);
    Rng rng(0x5E7E2Eu);
    {
        // Friction: dull band-limited noise, and the stick-slip of the
        // piece, sparse little impulses that ring the piece's own modes.
        Biquad body = Biquad::bandpass(650, 0.8);
        Biquad dull = Biquad::lowpass(1800, 0.7);
        Biquad ringLow = Biquad::bandpass(520, 10);
        Biquad ringHigh = Biquad::bandpass(1130, 9);
        for (std::size_t n = 0; n < samples; ++n) {
            const double t = timeOf(n);
            if (t > 0.18)
                break;
            // It speeds up, then slows down as it arrives.
            const double env =
                ramp(t, 0.0, 0.05) * (1.0 - 0.5 * ramp(t, 0.09, 0.16)) * (1.0 - ramp(t, 0.150, 0.170));
            const double judder = 0.75 + 0.25 * std::sin(kTwoPi * 37.0 * t);
            const double slip = rng.uniform() < 160.0 / kRate ? rng.bipolar() : 0.0;
            const double friction = dull(body(rng.bipolar()));
            s[n] += 1.45 * env * judder * (1.1 * friction + 9.0 * (ringLow(slip) + 0.6 * ringHigh(slip)));
        }
    }
    constexpr double knock = 0.168;
    click(s, knock, 3.5, 0.0010, Biquad::lowpass(3500, 0.7), rng);
    for (const Mode& m : {Mode{185.0, 0.55, 0.045}, Mode{520.0, 1.0, 0.032}, Mode{1130.0, 0.55, 0.018},
                          Mode{1870.0, 0.32, 0.010}, Mode{2750.0, 0.18, 0.006}, Mode{310.0, 0.60, 0.120},
                          Mode{440.0, 0.30, 0.100}})
        strike(s, knock, m);
    constexpr double bounce = 0.232;
    click(s, bounce, 0.3, 0.0010, Biquad::lowpass(3500, 0.7), rng);
    for (const Mode& m : {Mode{520.0, 0.45, 0.030}, Mode{1130.0, 0.25, 0.015}, Mode{1870.0, 0.10, 0.008}})
        strike(s, bounce, m);
    removeDc(s);
    return s;
}

// A won round: a quick rising chime, C E G C, tuned just so that all its
// partials (and whatever the loudness ceiling adds) stay on one harmonic
// series and the full-scale chord rings clean.
Signal sieg(std::size_t samples)
{
    constexpr double base = 261.63;
    struct Note {
        double onset;
        double freq;
        double amp;
    };
    constexpr std::array<Note, 5> notes = {Note{0.000, 4 * base, 0.60}, Note{0.050, 5 * base, 0.55},
                                           Note{0.100, 6 * base, 0.55}, Note{0.150, 8 * base, 0.60},
                                           Note{0.150, 2 * base, 0.30}};
    Signal s(samples, 0.0);
    Rng rng(0x51E6u);
    for (const Note& note : notes) {
        for (int k = 1; k <= 4; ++k) {
            static constexpr std::array<double, 4> partial = {1.0, 0.30, 0.12, 0.05};
            const double tau = 0.17 / std::pow(double(k), 0.7);
            strike(s, note.onset, Mode{note.freq * k, note.amp * partial[std::size_t(k - 1)], tau, 0.003});
        }
        click(s, note.onset, 0.15, 0.004, Biquad::highpass(5000, 0.7), rng);
    }
    mix(s, room(s, 0.9, 0.3), 0.12);
    removeDc(s);
    return s;
}

// Brass voice: two-operator FM whose brightness follows its loudness.
struct Brass {
    double carrierPhase = 0;
    Osc modulator;
    double operator()(double freq, double env)
    {
        const double index = 0.8 + 2.2 * env;
        const double v = env * std::sin(carrierPhase + index * modulator(freq));
        carrierPhase += kTwoPi * freq / kRate;
        if (carrierPhase > kTwoPi)
            carrierPhase -= kTwoPi;
        return v;
    }
};

// A lost round: a falling "wah" and then a longer, sinking "wahh" that
// swells, wavers and fades.
Signal runde(std::size_t samples)
{
    Signal s(samples, 0.0);
    Brass first, second;
    Osc vibrato;
    for (std::size_t n = 0; n < samples; ++n) {
        const double t = timeOf(n);
        if (t >= 0.0905 && t < 0.48) {
            const double f = 233.08 - (233.08 - 215.0) * ramp(t, 0.12, 0.42);
            // A tongued attack overshoots before the tone settles.
            const double blat = 1.0 + 0.6 * std::exp(-std::max(0.0, t - 0.110) / 0.012);
            const double env = ramp(t, 0.0905, 0.113) * blat * std::exp(-std::max(0.0, t - 0.114) / 0.36) *
                               (1.0 - ramp(t, 0.43, 0.475));
            s[n] += first(f, env);
        }
        if (t >= 0.40) {
            const double depth = 0.016 * ramp(t, 0.55, 0.80);
            const double f = (196.0 - (196.0 - 170.0) * ramp(t, 0.72, 1.10)) * (1.0 + depth * vibrato(5.5));
            const double swell = ramp(t, 0.40, 0.65);
            const double fade = std::exp(-std::max(0.0, t - 0.71) / 0.22);
            s[n] += 0.55 * second(f, swell * fade);
        }
    }
    Biquad tame = Biquad::lowpass(2600, 0.7);
    tame.run(s);
    mix(s, room(s, 1.1, 0.4), 0.15);
    removeDc(s);
    return s;
}

// The end of the game: a dark reed voice walks down D, B flat, G over a
// low G minor chord that slowly grows, stops, and the room dies away.
Signal spiel(std::size_t samples)
{
    struct Note {
        double from;
        double to;
        double freq;
    };
    constexpr std::array<Note, 3> melody = {Note{0.050, 0.255, 146.83}, Note{0.245, 0.455, 116.54},
                                            Note{0.445, 0.650, 98.00}};
    const auto reed = [](double phase, double freq) {
        double v = 0;
        for (int k = 1; k * freq < 4000.0; ++k) {
            const double x = k * freq / 2000.0;
            v += std::cos(k * phase) / (1.0 + x * x);
        }
        return v;
    };
    Signal s(samples, 0.0);
    std::array<double, 3> phase{};
    constexpr std::array<double, 3> chord = {98.00, 116.54, 146.83};
    std::array<double, 3> chordPhase{};
    for (std::size_t n = 0; n < samples; ++n) {
        const double t = timeOf(n);
        if (t > 0.70)
            break;
        const double grow = 0.75 + 0.25 * ramp(t, 0.05, 0.65);
        const double release = 1.0 - ramp(t, 0.655, 0.678);
        const double wobble = 1.0 + 0.004 * std::sin(kTwoPi * 4.5 * t);
        for (std::size_t i = 0; i < melody.size(); ++i) {
            const Note& note = melody[i];
            if (t < note.from || t > note.to + 0.03)
                continue;
            const double env = ramp(t, note.from, note.from + 0.025) *
                               (i + 1 < melody.size() ? 1.0 - ramp(t, note.to, note.to + 0.02) : 1.0);
            s[n] += 0.08 * grow * release * env * reed(phase[i], note.freq);
            phase[i] += kTwoPi * note.freq * wobble / kRate;
        }
        double pad = 0;
        for (std::size_t i = 0; i < chord.size(); ++i) {
            pad += std::sin(chordPhase[i]) + 0.3 * std::sin(2 * chordPhase[i]);
            chordPhase[i] += kTwoPi * chord[i] / kRate;
        }
        s[n] += 0.07 * ramp(t, 0.05, 0.65) * release * ramp(t, 0.04, 0.10) * pad;
    }
    mix(s, room(s, 3.5, 0.45), 0.09);
    removeDc(s);
    return s;
}

}  // namespace

std::vector<CueRecipe> cueRecipes()
{
    return {
        {{"AUSWAHL", 5505, 100, {15, 1, 2}}, [] { return auswahl(5505); }},
        // No fade: see fehler().
        {{"FEHLER", 11031, 41, {3, 13, 14, 14, 15, 15}, 0.0}, [] { return fehler(11031); }},
        {{"SETZEN", 11232, 100, {8, 21, 15, 6, 2, 1}}, [] { return setzen(11232); }},
        {{"SIEG", 13208, 100, {43, 59, 43, 23, 12, 6}}, [] { return sieg(13208); }},
        {{"RUNDE", 25676, 100, {3, 59, 42, 20, 15, 22, 33, 30, 16, 9, 6, 4}}, [] { return runde(25676); }},
        {{"SPIEL", 20108, 76, {5, 9, 10, 12, 11, 13, 11, 2, 2, 2}}, [] { return spiel(20108); }},
    };
}

}  // namespace soundgen

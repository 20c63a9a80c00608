// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Brings a synthesised cue onto its loudness course: a gain per 100 ms
// slice, blended across the slice boundaries, a look-ahead limiter at the
// cue's peak (never at the limits of the 8-bit range), a fade to silence
// over the last milliseconds and 8-bit quantisation, repeated until the
// measured course of the final samples meets the target.
#pragma once

#include "dsp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr std::size_t kSlice = 2205;  // 100 ms at 22,050 Hz

struct Course {
    double peak = 0;          // per cent of full scale, about the mean
    std::vector<double> rms;  // per cent of full scale, per 100 ms slice
    double mean = 128;        // in sample units
};

struct Target {
    std::string name;  // resource name, e.g. "SIEG"
    std::size_t samples;
    double peak;
    std::vector<double> rms;
    double fadeSeconds = 0.010;  // the cue's last stretch, faded to silence
};

struct Fitted {
    std::vector<std::uint8_t> samples;
    Course course;
    Course raw;             // course of the unfitted synthesis, loudest slice on target
    double rawScale = 1.0;  // the scale that puts it there
    std::vector<double> gains;
    int iterations = 0;
    bool converged = false;
};

// Measures 8-bit unsigned samples the way the catalogue states the course.
Course measure(const std::vector<std::uint8_t>& samples);

std::vector<std::uint8_t> quantise(const Signal& s);

Fitted fit(const Signal& raw, const Target& target);

}  // namespace soundgen

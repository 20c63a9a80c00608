// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// rondelix_soundgen <output folder>
//
// Synthesises the game's six cues, fits each to its loudness course and
// writes them as AUSWAHL.wav ... SPIEL.wav. Prints every cue's course beside
// its target; fails when a cue misses its target by more than one point.
#include "cues.h"
#include "fit.h"
#include "wavfile.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace soundgen;

namespace {

// Takes one cue at a time from synthesis through fit() to a printed report and a file; only the
// overall verdict carries over from cue to cue. The figures are measured on the same 8-bit samples
// that go into the file. A cue that is off target is still written and the later ones still run,
// whereas a wrong length or a failed write ends the run at once and leaves earlier files in place.
void printRow(const char* label, const std::vector<double>& values)
{
    std::printf("    %-8s", label);
    for (double v : values)
        std::printf(" %5.1f", v);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    constexpr double kTolerance = 1.0;
    bool ok = true;
    for (const CueRecipe& recipe : cueRecipes()) {
        const Target& target = recipe.target;
        const Signal raw = recipe.synthesise();
        // fit() takes its slice bounds from target.samples but reads raw, so the two lengths must
        // agree before it is called.
        if (raw.size() != target.samples) {
            std::fprintf(stderr, "%s: synthesised %zu samples instead of %zu\n", target.name.c_str(),
                         raw.size(), target.samples);
            return 1;
        }
        const Fitted fitted = fit(raw, target);
        const Course& c = fitted.course;
        // Wider than the limits fit() stops at (0.12 for a slice, 0.9 for the peak), so a cue
        // reported as not converged can still pass.
        bool cueOk = std::fabs(c.peak - target.peak) <= kTolerance;
        for (std::size_t i = 0; i < target.rms.size(); ++i)
            cueOk = cueOk && std::fabs(c.rms[i] - target.rms[i]) <= kTolerance;

        std::printf("%s.wav  %zu samples, %.3f s, mean %.2f, %d iterations%s  %s\n", target.name.c_str(),
                    target.samples, double(target.samples) / kRate, c.mean, fitted.iterations,
                    fitted.converged ? "" : " (not converged)", cueOk ? "ok" : "OFF TARGET");
        std::printf("    peak      %5.1f  (target %.0f, unfitted synthesis %.1f)\n", c.peak, target.peak,
                    fitted.raw.peak);
        printRow("target", target.rms);
        printRow("rms", c.rms);
        printRow("synth", fitted.raw.rms);
        std::vector<double> gainsDb;
        // The gains also contain the overall level change, so rawScale is divided out: a gain
        // equal to it prints 0.0 dB, twice as much prints 6.0.
        for (double g : fitted.gains)
            gainsDb.push_back(20.0 * std::log10(g / fitted.rawScale));
        printRow("bend dB", gainsDb);

        std::string error;
        if (!writeIfChanged(folder + "/" + target.name + ".wav", waveFile(fitted.samples), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        ok = ok && cueOk;
    }
    return ok ? 0 : 1;
}

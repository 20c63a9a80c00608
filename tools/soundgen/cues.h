// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The six cues of the game: what each is made of, and the loudness course
// each has to follow.
#pragma once

#include "dsp.h"
#include "fit.h"

#include <functional>
#include <vector>

namespace soundgen {

struct CueRecipe {
    Target target;
    std::function<Signal()> synthesise;
};

std::vector<CueRecipe> cueRecipes();

}  // namespace soundgen

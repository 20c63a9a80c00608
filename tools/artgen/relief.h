// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers shared by the large pictures: raised shapes lit from a height
// field, drop shadows and wood.
#pragma once

#include "raster.h"

#include <functional>

namespace artgen {

enum class Profile { Round, Chamfer };

// Height of a bevel from an inside distance field: rounded or flat-faceted,
// `width` logical pixels wide and `depth` high, flat beyond.
Field bevelHeight(const Field& dist, float width, float depth, Profile profile);

// Darkens the canvas under a shadow cast by `cov`: offset and softened.
void castShadow(Canvas& c, const Field& cov, float dx, float dy, float softness, float strength);

// Paints a raised shape: `shade` gives the colour of each pixel from its
// position (logical), its surface normal and its distance from the rim.
using Shader = std::function<Rgb(float x, float y, const Normal& n, float rim)>;
void paintRelief(Canvas& c, const Field& cov, const Field& height, const Field& dist, const Shader& shade);

// Wood grain, 0 (dark late wood) .. 1 (light early wood); `u` runs along the
// grain, `v` across it, in logical pixels.
float woodGrain(const Noise& noise, float u, float v, float period);

}  // namespace artgen

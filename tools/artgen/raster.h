// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Floating-point raster work for the picture generator: coverage masks drawn
// with QPainter, distance fields, height-map lighting, noise and filtering.
// Everything is deterministic: no threads, no clocks, fixed seeds.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <functional>
#include <vector>

namespace artgen {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline Rgb rgb8(int r, int g, int b) { return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f}; }

float clamp01(float v);
float smoothstep(float e0, float e1, float x);

// A colour ramp: sorted stops, linear between them.
class Ramp {
public:
    Ramp(std::initializer_list<std::pair<float, Rgb>> stops);
    Rgb operator()(float t) const;

private:
    std::vector<std::pair<float, Rgb>> stops_;
};

// One float per pixel.
struct Field {
    int w = 0, h = 0;
    std::vector<float> v;
    Field() = default;
    Field(int w_, int h_, float init = 0.f) : w(w_), h(h_), v(size_t(w_) * size_t(h_), init) {}
    float& at(int x, int y) { return v[size_t(y) * size_t(w) + size_t(x)]; }
    float at(int x, int y) const { return v[size_t(y) * size_t(w) + size_t(x)]; }
    float clampedAt(int x, int y) const;
    float sample(float x, float y) const;  // bilinear, pixel centres at +0.5
};

// An RGB picture under construction. `scale` is pixels per logical unit: the
// drawing code works in the catalogue's pixel coordinates, whatever the output
// size and the supersampling.
struct Canvas {
    int w = 0, h = 0;
    float scale = 1;
    std::vector<Rgb> px;
    Canvas(int logicalW, int logicalH, float scale_);
    Rgb& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
    const Rgb& at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
    // Logical coordinates of a pixel's centre.
    float lx(int x) const { return (float(x) + 0.5f) / scale; }
    float ly(int y) const { return (float(y) + 0.5f) / scale; }
    Field blank(float init = 0.f) const { return Field(w, h, init); }
};

// Coverage of whatever `paint` draws (in logical coordinates), 0..1 per pixel.
Field coverage(const Canvas& c, const std::function<void(QPainter&)>& paint);
Field coverage(const Canvas& c, const QPainterPath& path);

// Distance in logical units from each inside pixel (coverage >= 0.5) to the
// outside, 0 outside; smoothed at the rim by the coverage itself.
Field insideDistance(const Field& cov, float scale);

// Box blur of radius r pixels, repeated `passes` times (3 passes ~ Gaussian).
Field blur(const Field& f, int r, int passes = 3);
Field shifted(const Field& f, float dx, float dy);  // by pixels, bilinear

// Unit normal of a height field (heights in logical units).
struct Normal {
    float x, y, z;
};
Normal normalAt(const Field& height, int x, int y, float scale);

// Light from the upper left, as in every picture of the game.
struct Light {
    float x = -0.55f, y = -0.62f, z = 0.56f;
};
Light light();
inline float dot(const Normal& n, const Light& l) { return n.x * l.x + n.y * l.y + n.z * l.z; }
// Blinn specular term for a viewer straight above.
float specular(const Normal& n, float shininess);

// Gradient noise with its own permutation per seed, values about -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed);
    float operator()(float x, float y) const;
    float fbm(float x, float y, int octaves, float lacunarity = 2.f, float gain = 0.5f) const;

private:
    int perm_[512];
    float grad(int hash, float x, float y) const;
};

// splitmix-style generator for the few random choices of the drawing code.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next();
    float uniform();  // 0..1
    float range(float a, float b) { return a + (b - a) * uniform(); }

private:
    uint64_t s_;
};

// Straight alpha-over of colour `col` with coverage `a` at a pixel.
inline void over(Rgb& dst, Rgb col, float a) { dst = dst + (col - dst) * a; }

// Average `factor` x `factor` blocks.
Canvas downsample(const Canvas& c, int factor);
Field downsample(const Field& f, int factor);

QImage toImage(const Canvas& c);  // RGB32, rounded and clamped

}  // namespace artgen

#pragma once

#include <cmath>

namespace bingo::engine::ui {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;
  friend Color operator*(const Color& p, const Color& q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
  }
};

// An axis-aligned rectangle: x, y is the lower-left corner (y grows upwards).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so that abutting rectangles leave no gap.
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  float a = 1.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 1.0f;
  float tx = 0.0f;
  float ty = 0.0f;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

  friend Affine operator*(const Affine& m, const Affine& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }

  // A collapsed map (a scale of 0) has no inverse; every point then maps far outside any rectangle.
  Affine inverse() const {
    float det = a * d - b * c;
    if (det == 0.0f || !std::isfinite(det)) return {0.0f, 0.0f, 0.0f, 0.0f, INFINITY, INFINITY};
    float inv = 1.0f / det;
    Affine r{d * inv, -b * inv, -c * inv, a * inv, 0.0f, 0.0f};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }

  // Translation, then Z rotation in degrees (counter-clockwise), then scale.
  static Affine compose(Vec2 translation, float rotationDegrees, Vec2 scale) {
    if (rotationDegrees == 0.0f) return {scale.x, 0.0f, 0.0f, scale.y, translation.x, translation.y};
    float rad = rotationDegrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(rad);
    float sn = std::sin(rad);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
  }
};

}  // namespace bingo::engine::ui

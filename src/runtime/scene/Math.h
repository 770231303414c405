/*
 * Provides the value types for 2D placement: vectors, a rectangle and an affine matrix, plus
 * scalar interpolation. Operations return new values; only the compound assignments alter their
 * left operand. The matrix multiplies column vectors, so in m * n the map n acts first, and a
 * root-to-leaf chain is built by multiplying each local matrix on the right. The z of a Vector3
 * takes no part in matrix work.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace xq::runtime {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  Vector2& operator+=(Vector2 b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  Vector2& operator-=(Vector2 b) {
    x -= b.x;
    y -= b.y;
    return *this;
  }
  // Compares components exactly, with no tolerance, so values reached by different arithmetic may
  // differ.
  friend constexpr bool operator==(Vector2, Vector2) = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  Vector2 normalized() const {
    float m = magnitude();
    // Lengths up to 1e-6 give the zero vector instead of dividing by almost nothing, so callers
    // must expect a result without a direction.
    return m > 1e-6f ? Vector2{x / m, y / m} : Vector2{};
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // t is not clamped: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vector2 converts silently wherever a Vector3 is expected, with z = 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}
  constexpr Vector2 xy() const { return {x, y}; }
  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend constexpr bool operator==(Vector3, Vector3) = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
};

// A rectangle in canvas or world units, y growing upwards (x, y is the
// bottom-left corner).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 p) const {
    // Edges count as inside, while Overlaps is strict: (10, 5) lies in both {0, 0, 10, 10} and
    // {10, 0, 5, 5}, yet these two do not overlap.
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  bool Overlaps(const Rect& o) const {
    return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
  }
  // Expects ordered corners; x0 > x1 gives a negative width, and Contains then rejects every
  // point.
  static Rect MinMax(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out tx and ty, since a direction or an extent does not move with the origin.
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  friend Matrix2D operator*(const Matrix2D& m, const Matrix2D& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
  Matrix2D Inverse() const {
    float det = a * d - b * c;
    // A nearly singular matrix, such as one with a zero scale, yields the identity, so points pass
    // through unchanged.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Translate, then rotate counter-clockwise by degrees, then scale.
  static Matrix2D TRS(Vector2 t, float degrees, Vector2 s) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    // A point is scaled first, then rotated, then moved: with t = (10, 0), 90 degrees and s = (2,
    // 1), the point (1, 0) goes to (2, 0), (0, 2) and finally (10, 2).
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) {
  // An empty range gives 0 instead of dividing by zero. A reversed range works: a = 10, b = 0, v =
  // 4 gives 0.6.
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

}  // namespace xq::runtime

/*
 * Supplies the vector arithmetic, quaternion rotations and matrix storage used to place and turn
 * things in 3D. The types are plain float values with no shared state. A rotation is built from an
 * angle and axis or from three angles, combined with others by multiplication, where the rightmost
 * factor acts first, and then multiplied onto a vector. Turning a vector relies on unit length, so
 * a quaternion that has drifted through many products needs normalized() first.
 */
#pragma once
// Small vector and rotation types for the scene graph. Rotations are unit quaternions;
// Euler angles are in degrees, applied Z, then X, then Y (roll, pitch, yaw), left-handed, Y up.
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // A vector of length 1e-12 or less comes back as zero instead of being divided by almost
    // nothing, so callers must allow for a result without direction.
    Vec3 normalized() const { float l = length(); return l > 1e-12f ? *this / l : Vec3{}; }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right cross up gives forward: (1,0,0) and (0,1,0) yield (0,0,1). Swapping the arguments flips
// the sign.
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// t is not clamped: between 0 and 10, 0.25 gives 2.5 and 1.5 overshoots to 15.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }
    // Compares components exactly, so q and -q differ here although they turn a vector the same
    // way.
    constexpr bool operator==(const Quat&) const = default;

    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Does the work of q * v * conjugate(q) with two cross products, which holds only at unit
    // length. For 90 degrees about up and v = (0,0,1): u = (0, 0.707, 0) and t = (1.414, 0, 0), so
    // t * w adds (1,0,0), cross(u, t) adds (0,0,-1), and the result is (1,0,0).
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    // Undoes the rotation without a division, but equals the inverse only at unit length.
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    // Falls back to identity rather than four zeros when the length is too small to divide by.
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }

    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.normalized();
        // A quaternion holds half the angle: 90 degrees gives h = 0.785, whose sine and cosine are
        // both about 0.707.
        float h = degrees * kDegToRad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
    }
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
    // Degrees in [0, 360).
    Vec3 eulerAngles() const;
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat slerp(Quat a, Quat b, float t);
    static float angle(Quat a, Quat b);
};

// Column-major 4x4 matrix.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    Mat4 inverse() const;
};

}  // namespace engine

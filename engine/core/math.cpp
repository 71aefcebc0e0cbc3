/*
 * Implements the rotation and matrix operations behind transforms and cameras. Quaternions convert
 * to Euler angles, come from a look direction, and blend or compare through their dot product.
 * Matrices are column-major and multiply column vectors, so translation sits in elements 12 to 14.
 * lookAt ties the two halves together: it builds a rotation, places it with trs and inverts the
 * result.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

namespace {
// Brings an angle into [0, 360). fmod keeps the sign, so -30 stays -30 and then becomes 330.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative value rounds to exactly 360, which this turns into 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): rotation = Y * X * Z.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value slightly past 1, where asin would give NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    // Within about 0.8 degrees of straight up or down, yaw and roll turn about the same axis and
    // cannot be told apart. Roll is set to 0 and yaw takes the combined turn: pitch 90, yaw 50,
    // roll 20 comes back as yaw 30, roll 0.
    if (std::fabs(sinX) > 0.9999f) {
        ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    // A zero direction has no rotation, so the default Quat is returned.
    if (f.sqrLength() < 1e-12f) return {};
    Vec3 r = cross(up, f);
    // When looking along `up` the cross product vanishes, so the forward axis takes its place to
    // find a sideways direction.
    if (r.sqrLength() < 1e-12f) r = cross(Vec3::forward(), f);
    r = r.normalized();
    // Already unit length, because f and r are perpendicular unit vectors.
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f.
    float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch solves first for a component that is not close to zero, as the others are
    // divided by it. With no rotation the trace is 3, s is 4 and w is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        // A half turn about Y lands here: the trace is -1, s is 4, and y comes out as 1 with w 0.
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For nearly equal rotations sin(th) nears 0 and the division below would lose precision, so a
    // normalized linear blend is used.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::angle(Quat a, Quat b) {
    // The absolute value treats q and -q as equal. The dot product is the cosine of half the
    // angle, hence the factor 2 below.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    Mat4 o;
    // Each column is a scaled axis after rotation, so points are scaled, then rotated, then moved.
    Vec3 cx = r * Vec3{s.x, 0, 0}, cy = r * Vec3{0, s.y, 0}, cz = r * Vec3{0, 0, s.z};
    o.m[0] = cx.x; o.m[1] = cx.y; o.m[2] = cx.z; o.m[3] = 0;
    o.m[4] = cy.x; o.m[5] = cy.y; o.m[6] = cy.z; o.m[7] = 0;
    o.m[8] = cz.x; o.m[9] = cz.y; o.m[10] = cz.z; o.m[11] = 0;
    o.m[12] = t.x; o.m[13] = t.y; o.m[14] = t.z; o.m[15] = 1;
    return o;
}

// Maps the near plane to -1 and the far plane to 1 after the divide by w. With near 1 and far 3,
// m[10] is 2 and m[14] is -3, so z = 1 gives -1 and z = 3 gives 3 / 3 = 1. The aspect must not be
// 0, and the two planes must differ.
Mat4 Mat4::perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    Mat4 o;
    float f = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
    for (float& v : o.m) v = 0;
    // Left-handed view space (+Z forward) into OpenGL clip space.
    o.m[0] = f / aspect;
    o.m[5] = f;
    o.m[10] = (farZ + nearZ) / (farZ - nearZ);
    // Copies view-space z into w for the perspective divide.
    o.m[11] = 1;
    o.m[14] = -2.0f * farZ * nearZ / (farZ - nearZ);
    return o;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Quat r = Quat::lookRotation(target - eye, up);
    // The camera's placement maps camera space to world space; a view matrix needs the opposite.
    return trs(eye, r, Vec3::one()).inverse();
}

// The product applies `o` first and this matrix second.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// Takes w as 1 and ignores the bottom row, so it suits affine matrices; a projection would also
// need the divide.
Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Divides the matrix of signed cofactors, already transposed, by the determinant. It works for any
// invertible matrix, not just rigid transforms.
Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the first row of cofactors against the first column of the input.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A near-zero determinant, such as from a zero scale on one axis, returns a default Mat4
    // instead of dividing.
    if (std::fabs(det) < 1e-20f) return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

}  // namespace engine

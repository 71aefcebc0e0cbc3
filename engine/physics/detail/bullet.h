/*
 * Converts vectors, quaternions and poses between engine and Bullet types, and tests engine values
 * for NaN or infinity.
 */
#pragma once
// Private to engine/physics .cpp files: Bullet's headers and conversions to engine types.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/math.h"

namespace engine::detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// The rotation is normalised first because Bullet expects unit quaternions; btTransform takes
// rotation before position, the reverse of this function's order.
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q.normalized()), toBt(p)); }

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

}  // namespace engine::detail

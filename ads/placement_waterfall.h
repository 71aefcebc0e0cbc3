#pragma once
// The three-id waterfall of the ad loads: custom, then plain, then all. Its position is two flags,
// both clear at the custom id, the first set at the plain id, both set at the all id.

// The id the flags point at.
template <class Id>
const Id& waterfallId(bool check1, bool check2, const Id& custom, const Id& plain, const Id& all) {
    return !check1 ? custom : !check2 ? plain : all;
}

// Moves on after a failed load: true when there is a next id to load, false once all three failed.
inline bool advanceWaterfall(bool& check1, bool& check2) {
    if (!check1) return check1 = true;
    if (!check2) return check2 = true;
    return false;
}

#pragma once
// One course as read from a text file: a list of elements, one per line.
//
// Format: one element per line, fields separated by blanks; '#' starts a comment; blank lines are
// ignored. Units are metres and degrees; Y is up, +Z is forward, a yaw of 90 faces +X (a positive
// turn is to the right). [..] marks optional trailing numbers. "start" is the centre of a piece's
// entry edge, "centre" the centre of its footprint; y is always the driving surface there.
//
//   ground y                                   height of the ground plane's top (default 0; sized to the course)
//   sky NAME                                   day | sunset | dusk | overcast
//   spawn x y z yaw                            where the car starts, facing yaw
//   road x y z length width yaw [pitch] [roll] straight deck, top at the centre; pitch > 0 climbs
//   curve x y z width radius angle yaw         flat arc from its start heading yaw, turning by angle
//                                              (> 0 right, < 0 left), with low guard rails
//   ramp x y z length width height yaw         smooth incline from its start, rising by height
//                                              (negative: falling), flat at both ends
//   kicker x y z length width height yaw       launch ramp from its start: flat entry curving up to
//                                              a take-off slope of atan(2 height / length)
//   landing x y z length width height yaw      landing ramp: starts height above y, eases down to y
//   flip x y z length width height yaw left|right   kicker that rolls a car leaving it, that side going up
//   bridge x y z length width yaw [pitch]      deck with railings and pillars down to the ground
//   wall x y z length height yaw               guard wall, base centre at x y z
//   checkpoint x y z width height yaw          arch and trigger, numbered in file order from 1
//   finish x y z width yaw                     finish banner and trigger
//   fail x y z sx sy sz [lava|water] [yaw]     fail volume (box centre and size, turned by yaw) with a floor
//   hurdle x y z sx sy sz yaw static|slide|swing|spin [amplitude] [period]
//                                              obstacle the car must not touch (box centre, size)
//   coin x y z                                 pick-up
//   slowmo x y z sx sy sz [yaw]                slow-motion zone (box centre and size, turned by yaw)
//   release x y z sx sy sz [yaw]               ends the slow motion
//   camzone x y z sx sy sz distance height     camera zone with its chase distance and height
//   nitro x y z [yaw]                          nitro pick-up pushing along yaw (default 0)
//   path x y z [speed]                         next autopilot waypoint, target speed in m/s
//   decor spinner x y z size speed             decoration spinning at speed degrees per second
//   decor swinger x y z size angle period      decoration swinging by angle, period seconds
//   prop stand|tyres|cone|flag|tree|tower x y z yaw [size]   scenery only: nothing collides with it
//
// Parsing never throws: a bad line is skipped and reported as "<source>:<line>: <problem>".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

enum class CourseElementKind {
    Ground, Sky, Spawn, Road, Curve, Ramp, Kicker, Landing, Flip, Bridge, Wall,
    Checkpoint, Finish, Fail, Hurdle, Coin, SlowMotion, Release, CameraZone, Nitro, Path, Decor, Prop,
};

struct CourseElement {
    CourseElementKind kind = CourseElementKind::Road;
    int line = 0;
    std::vector<float> numbers;  // in the order of the format above
    std::string word;            // sky name, flip side, fail look, hurdle kind, decor or prop kind; else empty

    float number(std::size_t index, float fallback = 0) const {
        return index < numbers.size() ? numbers[index] : fallback;
    }
    engine::Vec3 position() const { return {number(0), number(1), number(2)}; }
};

class CourseData {
public:
    // Parses `text`; `source` names it in error lines. Every error is also written to the log.
    static CourseData parse(std::string_view text, const std::string& source = "course");
    // nullopt (with an error line) when the file cannot be read.
    static std::optional<CourseData> loadFile(const std::string& path);

    const std::string& source() const { return source_; }
    const std::vector<CourseElement>& elements() const { return elements_; }
    const std::vector<std::string>& errors() const { return errors_; }
    std::vector<const CourseElement*> elementsOf(CourseElementKind kind) const;
    int count(CourseElementKind kind) const;
    // The last "sky" line's name, "day" when there is none.
    std::string skyName() const;

private:
    void parseLine(std::string_view line, int lineNumber);
    void fail(int lineNumber, const std::string& problem);

    std::string source_;
    std::vector<CourseElement> elements_;
    std::vector<std::string> errors_;
};

#pragma once
// Scripted input for unattended runs: a text file of timed lines, each run once at the first frame
// whose unscaled time since boot is >= its time, in file order. Blank lines and '#' comments are
// ignored.
//
//   at 2 pointer down 640 360     # canvas point (standard canvas mapping); also "pointer move X Y"
//   at 2.1 pointer up             # at the last pointer position; "pointer up X Y" also works
//   at 2 pointer 2 down 1100 120  # a finger number first: fingers 1, 2, ... are held at once
//   at 3.5 click MainPanel/PlayButton   # an object path (see below), clicked at its centre
//   at 3.5 click-caption "Play"   # the button whose caption is "Play", clicked at its centre
//   at 4 key down Up              # key names as in key.h
//   at 6 key up Up
//   at 5 tilt 0.2 0 -0.9          # the accelerometer
//   at 7 axis Horizontal 0.5      # a stick value on a named axis
//   at 9 quit                     # Application::quit()
//
// Object paths are what SceneObject::find takes ("Root/Child/Name" or a bare name); a path that
// is not found from a root is also looked for as the end of an active object's path, so
// "MainPanel/PlayButton" finds "Canvas/MainPanel/PlayButton". Clicks go through the UI hit-test:
// a covered or disabled button is not clicked. Every action is logged ("Input script: click
// MainPanel/PlayButton"); a failed one (no such object or caption, nothing clickable there) is
// logged as a warning and the script goes on. Parse errors are logged with their line numbers and
// those lines skipped; the rest of the script still runs.
#include <string>
#include <vector>

namespace engine {

class InputScript {
public:
    // Reads and parses the file and installs it (replacing a script installed before). False when
    // the file cannot be read; a script with bad lines still loads (they are logged and skipped).
    static bool load(const std::string& path);
    static bool loadText(const std::string& text, const std::string& sourceName = "input script");
    // Lines parsed but not yet run.
    static int pendingCount();
    static void clear();

    // Number of lines rejected by the last load.
    static int errorCount();
};

}  // namespace engine

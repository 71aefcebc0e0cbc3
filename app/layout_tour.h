#pragma once
// The layout lint's tour: builds every screen and panel of the game in turn on the booted engine,
// checks each with engine::LayoutLint and prints one line per finding, then
// "Layout: N screens and panels at WxH, M findings". Returns the number of findings.
#include <iosfwd>

int runLayoutTour(std::ostream& out);

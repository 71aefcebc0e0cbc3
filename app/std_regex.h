#pragma once
// <regex> for the app's tools and tests. Under -fsanitize=address,undefined at -O2, g++ 12 reports
// -Wmaybe-uninitialized inside the regex compiler's inlined std::function moves
// (_NFA::_M_insert_subexpr_end) wherever a std::regex is built. The library code is correct, so that
// one warning is silenced for this header alone.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

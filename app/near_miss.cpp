/*
 * Finds the known name closest to a mistyped one and words the error message around it. noSuchName
 * asks nearestName, which scores every candidate with editDistance and drops those beyond a limit
 * that grows with the word.
 */
#include "app/near_miss.h"

#include <algorithm>
#include <cctype>

namespace {

// Counts insertions, deletions and substitutions while keeping a single row of the table.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's left neighbour, which row[j - 1] has already overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // std::tolower is undefined for negative char values, hence the casts.
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string nearestName(const std::string& word, const std::vector<std::string>& candidates) {
    // A third of the word's length, at least one: "levls" finds "levels", "x" finds nothing far off.
    const std::size_t limit = std::max<std::size_t>(1, word.size() / 3);
    std::string best;
    std::size_t bestDistance = limit + 1;
    for (const std::string& c : candidates) {
        const std::size_t d = editDistance(word, c);
        // Ties go to the alphabetically first name. The empty test stops a candidate at exactly
        // limit + 1 from being taken.
        if (d < bestDistance || (d == bestDistance && !best.empty() && c < best)) {
            best = c;
            bestDistance = d;
        }
    }
    return bestDistance <= limit ? best : std::string();
}

std::string noSuchName(const std::string& word, const std::string& kind, const std::vector<std::string>& candidates) {
    const std::string near = nearestName(word, candidates);
    return word + ": no such " + kind + (near.empty() ? "" : "; did you mean " + near + "?");
}

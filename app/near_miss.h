#pragma once
// "did you mean" for names typed on a command line: the closest known name by edit distance,
// letters compared without case, so a miscased or one-letter typo points at what was meant.
#include <string>
#include <vector>

// The candidate nearest to `word`, or empty when none is near enough to be a likely typo.
std::string nearestName(const std::string& word, const std::vector<std::string>& candidates);

// "WORD: no such KIND; did you mean NAME?" (without the question when nothing is near).
std::string noSuchName(const std::string& word, const std::string& kind, const std::vector<std::string>& candidates);

#pragma once
// Two fleet summaries side by side (A against B): every figure of the overall and per-moment
// sections and the sessions showing each kind of invariant violation, with B - A, and the rows
// whose figures differ marked "changed".
#include <nlohmann/json.hpp>
#include <string>

nlohmann::json compareSummaries(const nlohmann::json& a, const nlohmann::json& b);

// The comparison as a text table, changed rows starred.
std::string comparisonTable(const nlohmann::json& comparison);

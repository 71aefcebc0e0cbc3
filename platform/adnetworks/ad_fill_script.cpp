/*
 * Turns the text of a fill script into a flat list of answer sequences, one for each pair of
 * network and format. The parser takes the text line by line: the head before the colon is matched
 * against the known words, then every answer after it becomes an AdFillRule. A line is taken whole
 * or not at all: any mistake in it adds one numbered message to the errors and parsing goes on
 * with the next line. Wildcards are expanded here, so users of the result see only concrete pairs,
 * in the order of the file.
 */
#include "platform/adnetworks/ad_fill_script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace platform {

namespace {

// These two lists are what "*" expands to; a network or format missing here would be left out of
// every wildcard line.
constexpr AdNetwork kNetworks[] = {AdNetwork::AudienceNetwork, AdNetwork::AdMob, AdNetwork::UnityAds};
constexpr AdFormat kFormats[] = {AdFormat::Interstitial, AdFormat::Banner, AdFormat::BigBanner, AdFormat::RewardedVideo,
                                 AdFormat::Native};

// Strips "\r" too, because std::getline leaves it at the end of lines from files with Windows line
// ends.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Replaces `out` on a match; for an unknown word it returns false and leaves `out` as it was.
bool networksOf(const std::string& word, std::vector<AdNetwork>& out) {
    if (word == "*") out.assign(std::begin(kNetworks), std::end(kNetworks));
    else if (word == "fb") out = {AdNetwork::AudienceNetwork};
    else if (word == "admob") out = {AdNetwork::AdMob};
    else if (word == "unityad") out = {AdNetwork::UnityAds};
    else return false;
    return true;
}

bool formatsOf(const std::string& word, std::vector<AdFormat>& out) {
    if (word == "*") out.assign(std::begin(kFormats), std::end(kFormats));
    else if (word == "interstitial") out = {AdFormat::Interstitial};
    else if (word == "banner") out = {AdFormat::Banner};
    else if (word == "big-banner") out = {AdFormat::BigBanner};
    else if (word == "rewarded") out = {AdFormat::RewardedVideo};
    else if (word == "native") out = {AdFormat::Native};
    else return false;
    return true;
}

bool answerOf(const std::string& word, double defaultSeconds, AdFillRule& out, std::string& error) {
    std::string kind = word;
    out.loadSeconds = defaultSeconds;
    if (const auto at = word.find('@'); at != std::string::npos) {
        kind = word.substr(0, at);
        const std::string seconds = word.substr(at + 1);
        char* end = nullptr;
        const double s = std::strtod(seconds.c_str(), &end);
        // The empty check is needed because strtod turns "" into 0 without complaint; the end
        // check refuses "2.5s", and the finite check refuses "inf" and "nan", which strtod
        // accepts.
        if (seconds.empty() || *end != '\0' || !std::isfinite(s) || s < 0) {
            error = "\"" + word + "\" has no load time in seconds after '@'";
            return false;
        }
        out.loadSeconds = s;
    }
    if (kind == "fill") out.fill = true;
    else if (kind == "no-fill") out = {false, "No fill", out.loadSeconds};
    else if (kind == "error") out = {false, "Network Error", out.loadSeconds};
    else if (kind == "refuse") out.showRefused = true;
    else {
        error = "unknown answer \"" + kind + "\" (fill, no-fill, error or refuse)";
        return false;
    }
    return true;
}

}  // namespace

AdFillScript parseAdFillScript(const std::string& text, double defaultLoadSeconds) {
    AdFillScript script;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines are skipped, so the number in a message matches the line in
        // the file.
        ++number;
        // The comment goes first, so a line holding only a comment is empty after trimming and is
        // skipped.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        line = trim(line);
        if (line.empty()) continue;
        auto fail = [&](const std::string& why) { script.errors.push_back("line " + std::to_string(number) + ": " + why); };
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            fail("no ':' between the network and format and the answers");
            continue;
        }
        std::istringstream head(line.substr(0, colon));
        std::string networkWord, formatWord, extra;
        // `extra` catches a third word: "admob rewarded now: fill" is refused and not read as if
        // "now" were absent.
        head >> networkWord >> formatWord >> extra;
        std::vector<AdNetwork> networks;
        std::vector<AdFormat> formats;
        if (!networksOf(networkWord, networks)) {
            fail("unknown network \"" + networkWord + "\" (admob, fb, unityad or *)");
            continue;
        }
        if (!formatsOf(formatWord, formats) || !extra.empty()) {
            fail("unknown format \"" + formatWord + "\" (interstitial, banner, big-banner, rewarded, native or *)");
            continue;
        }
        std::string answersText = line.substr(colon + 1);
        // Commas become spaces, so "fill, error", "fill,error" and "fill error" all give the same
        // two answers.
        for (char& c : answersText)
            if (c == ',') c = ' ';
        std::istringstream words(answersText);
        std::vector<AdFillRule> answers;
        std::string error;
        for (std::string word; words >> word;) {
            AdFillRule answer;
            // One bad word ends the loop with `error` set, and the check below then drops the
            // whole line, including the answers read before it.
            if (!answerOf(word, defaultLoadSeconds, answer, error)) break;
            answers.push_back(answer);
        }
        // Lines without answers are refused, so every sequence in the result holds at least one;
        // AdNetworks::load() depends on that when it picks the last one.
        if (!error.empty() || answers.empty()) {
            fail(error.empty() ? "no answers" : error);
            continue;
        }
        // One entry for each combination: "unityad *" gives 5 and "* *" gives 15. The file's order
        // is kept, so a later line can replace an earlier one when the list is put into a map.
        for (AdNetwork n : networks)
            for (AdFormat f : formats) script.lines.push_back({n, f, answers});
    }
    return script;
}

}  // namespace platform

/*
 * Reads the three configuration documents into memory as plain XML and edits them there as text.
 * Nothing here writes to disk: the caller encrypts and stores the edited set. The edits work by
 * pattern and not by parsing, so they depend on attributes being written with double quotes.
 */
#include "app/journey/journey_documents.h"

#include <regex>
#include <set>

#include "engine/io/files.h"
#include "sdk/string_cipher.h"

namespace {

// Plain text comes back unchanged, leading bytes included. An empty or blank file has no first
// character to test and so takes the decryption path. The error is set only on failure.
std::optional<std::string> readDocument(const std::string& path, const std::string& passPhrase, std::string& error) {
    const std::optional<std::string> text = engine::Files::readAllText(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // A plain document starts with '<' (after any byte-order mark or blank); anything else is cipher text.
    const auto first = text->find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string::npos && (*text)[first] == '<') return text;
    std::optional<std::string> plain = ZebAdSdk::StringCipher::TryDecrypt(*text, passPhrase);
    if (!plain) error = path + " is neither XML nor cipher text of the pass phrase";
    return plain;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text would match at every position, so it is turned away. The loop resumes
    // after the inserted text, so a replacement that contains the search text is not replaced
    // again.
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::optional<JourneyDocumentSet> readJourneyDocuments(const std::string& buildAssetsDir, const std::string& docsDir,
                                                       const std::string& gameId, const std::string& passPhrase,
                                                       std::string& error) {
    // The choice holds for the whole set: documents are never mixed from both places. The first
    // one that fails ends the read, with its error kept.
    const bool shipped = docsDir.empty();
    const std::string local = shipped ? buildAssetsDir + "/StreamingAssets/" + gameId + "UserDetails.xml" : docsDir + "/local.xml";
    const std::string account = shipped ? buildAssetsDir + "/backend/config/account.txt" : docsDir + "/account.xml";
    const std::string global = shipped ? buildAssetsDir + "/backend/config/global.txt" : docsDir + "/global.xml";
    JourneyDocumentSet set;
    for (auto [path, out] : {std::pair{&local, &set.local}, {&account, &set.account}, {&global, &set.global}}) {
        std::optional<std::string> text = readDocument(*path, passPhrase, error);
        if (!text) return std::nullopt;
        *out = std::move(*text);
    }
    return set;
}

int overrideAttribute(JourneyDocumentSet& docs, const std::string& attribute, const std::string& value) {
    // The leading blank keeps longer names out: an override of seed changes seed = "1" but not
    // adseed="1". The group keeps the spacing around the equals sign.
    const std::regex pattern("(\\s" + attribute + "\\s*=\\s*)\"[^\"]*\"");
    int found = 0;
    for (std::string* doc : {&docs.local, &docs.account, &docs.global}) {
        if (!std::regex_search(*doc, pattern)) continue;
        // Counts documents, not occurrences: two matches in one document add 1.
        ++found;
        *doc = std::regex_replace(*doc, pattern, "$1\"" + value + "\"");
    }
    return found;
}

std::vector<std::string> attributeNames(const JourneyDocumentSet& docs) {
    // The set sorts the names and drops repeats. The version in an XML declaration matches too, as
    // it has the same form.
    const std::regex name("\\s([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*\"");
    std::set<std::string> names;
    for (const std::string* doc : {&docs.local, &docs.account, &docs.global})
        for (auto it = std::sregex_iterator(doc->begin(), doc->end(), name); it != std::sregex_iterator(); ++it)
            names.insert((*it)[1].str());
    return {names.begin(), names.end()};
}

void repointAddresses(JourneyDocumentSet& docs, const std::string& from, const std::string& to) {
    for (std::string* doc : {&docs.local, &docs.account, &docs.global}) replaceAll(*doc, from, to);
}

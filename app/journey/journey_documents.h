#pragma once
// The configuration documents of a journey: read plain or encrypted, attributes overridden, the
// demo backend's address pointed at the journey's own server, and written where the game reads
// them (the local one into a copy of the streaming assets, the remote ones into a backend root).
#include <map>
#include <optional>
#include <string>
#include <vector>

struct JourneyDocumentSet {
    std::string local, account, global;  // plain XML
};

// From `docsDir` (local.xml, account.xml, global.xml) or, when empty, the shipped encrypted set
// under `buildAssetsDir`. Empty optional (and `error`) when a document is missing or unreadable.
std::optional<JourneyDocumentSet> readJourneyDocuments(const std::string& buildAssetsDir, const std::string& docsDir,
                                                       const std::string& gameId, const std::string& passPhrase,
                                                       std::string& error);

// Sets `attribute="value"` wherever the attribute appears (the documents keep one element of
// attributes each); returns how many documents had it.
int overrideAttribute(JourneyDocumentSet& docs, const std::string& attribute, const std::string& value);

// Every attribute name the documents use, sorted, once each: what an override can name.
std::vector<std::string> attributeNames(const JourneyDocumentSet& docs);

// Replaces every occurrence of `from` (an address prefix) with `to`.
void repointAddresses(JourneyDocumentSet& docs, const std::string& from, const std::string& to);

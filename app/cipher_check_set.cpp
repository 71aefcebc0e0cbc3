/*
 * Reads a set's documents into the SDK's shared store in the order local, account, global, and
 * looks for trouble that shows only when they are taken together. checkSet drives it: for each
 * local or global document it compares the addresses with the set's file names, and after the last
 * document it compares the order lists in the store with the identifiers and switches left there.
 * To quote and place a finding, the member's text is parsed again. The store is static, so nothing
 * else may read documents into it meanwhile.
 */
#include "app/cipher_check_set.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "app/cipher_check_store.h"
#include "sdk/ad_ids.h"
#include "sdk/document_attributes.h"
#include "sdk/document_error.h"
#include "sdk/document_reader_internal.h"
#include "sdk/marqel_ads.h"

namespace cipher_check {

namespace {

using ZebAdSdk::AdIDs;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::NString;
using ZebAdSdk::XML;
namespace reader = ZebAdSdk::document_reader;

// What a network in an order list needs before a placement can ask it: an identifier (none
// checked where a placement draws on several) and, for some, a switch that allows requests.
struct Need {
    const char* network;  // as order lists write it
    std::vector<int> placements;
    const char* idKey;
    // This and allowed point at the store's own variables, so a check sees their values at that
    // moment; null means there is nothing of that sort to check.
    const NString* id;
    const char* switchKey = nullptr;
    const bool* allowed = nullptr;
};

// Built once, yet current at each call, because it holds addresses and not values. A network and
// placement without a row here, such as chartboost, draw no finding. Placement 3 expects unity
// where 0, 1, 2, 4 and 8 expect unityad.
const std::vector<Need>& needs() {
    static const std::vector<Need> table = {
        {"admob", {0, 1, 2, 8}, "AdmobInter", &AdIDs::AdmobInterID, "ADMobFill", &MarqelAds::AdmobFill},
        {"admob", {3}, "AdmobBanner", &AdIDs::AdmobBannerID, "ADMobFill", &MarqelAds::AdmobFill},
        {"admob", {4}, "AdmobVideo", &AdIDs::AdmobVideoID, "ADMobFill", &MarqelAds::AdmobFill},
        {"admob", {5, 6, 7}, nullptr, nullptr, "ADMobFill", &MarqelAds::AdmobFill},
        {"fb", {0, 1, 8}, "FBInterestialID", &AdIDs::FBInterID},
        {"fb", {2}, "FBInterestial_ExitID", &AdIDs::FBInterExitID},
        {"fb", {3}, "FBBannerID", &AdIDs::FBBannerID},
        {"fb", {4}, "FBVideoID", &AdIDs::FBVideoID},
        {"fb", {5}, "FBNativeLoadingID", &AdIDs::FBNativeLoadingID},
        {"fb", {6}, "FBNativeID", &AdIDs::FBNativeID, "FBSplashFill", &MarqelAds::FBSplashFill},
        {"unityad", {0, 1, 2, 4, 8}, "UnityAdID", &AdIDs::UnityAdID},
        {"unity", {3}, "UnityAdID", &AdIDs::UnityAdID},
    };
    return table;
}

const char* kindName(XML kind) {
    return kind == XML::Local ? "local" : kind == XML::AGlobal ? "account" : "global";
}

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The place of `attribute` in the member's first record (the record itself when it is absent).
Finding at(const SetMember& member, const char* attribute, std::string text) {
    Finding finding{member.file, 0, 0, attribute ? attribute : "", Severity::Warning, std::move(text)};
    try {
        const auto document = reader::parseDocument(member.text);
        const reader::DocumentText place(reader::withoutByteOrderMark(member.text));
        const pugi::xml_node record = document->document_element().child("IDs");
        const std::size_t offset = record ? place.offsetOf(record, attribute ? attribute : "") : std::string_view::npos;
        if (offset != std::string_view::npos) {
            finding.line = place.lineAt(offset);
            finding.column = place.columnAt(offset);
        }
    } catch (const ZebAdSdk::DocumentError&) {
        // A member that does not parse has its own report; the finding stays on the file.
    }
    return finding;
}

// The attribute as the member's first record writes it.
std::optional<std::string> attributeOf(const SetMember& member, const char* attribute) {
    // No record, no such attribute and text that does not parse all give nullopt; an attribute
    // written empty gives an empty string.
    try {
        const auto document = reader::parseDocument(member.text);
        const pugi::xml_attribute found = document->document_element().child("IDs").attribute(attribute);
        return found ? std::optional<std::string>(found.value()) : std::nullopt;
    } catch (const ZebAdSdk::DocumentError&) {
        return std::nullopt;
    }
}

// Each network an order list names that cannot be asked as the set leaves the store.
void checkOrders(const SetMember& source, std::vector<Finding>& findings) {
    for (const reader::DocumentAttribute& order : reader::documentAttributes()) {
        if (order.read != reader::Read::Order) continue;
        const int placement = order.placement;
        const std::string where = attributeOf(source, order.name) ? "" : " (its default order)";
        std::set<std::string> seen;
        for (const auto& row : MarqelAds::ni.idnetowrk.adnetwork) {
            // The placement test comes first so that only names of this placement enter seen; a
            // network listed twice is then reported once, with the piece number of its first row.
            if (row.mp_id != placement || !seen.insert(row.network_adname).second) continue;
            for (const Need& need : needs()) {
                if (row.network_adname != need.network ||
                    std::find(need.placements.begin(), need.placements.end(), placement) == need.placements.end())
                    continue;
                const std::string names = std::string(order.name) + where + " names " + need.network + " (piece " +
                                          std::to_string(row.netowrk_adorder + 1) + "), but ";
                // The switch is tested first and hides an empty identifier, so one need gives at
                // most one finding: with AdmobFill false and AdmobBannerID empty, placement 3
                // names only ADMobFill. An identifier without a value counts as empty.
                if (need.allowed && !*need.allowed)
                    findings.push_back(at(source, order.name,
                                          names + need.switchKey + " is off once the set is read, so it is never asked for " +
                                              order.about));
                else if (need.id && need.id->value_or("").empty())
                    findings.push_back(at(source, order.name,
                                          names + need.idKey + " is empty once the set is read, so it is asked with no "
                                              "identifier for " + order.about));
            }
        }
    }
}

// The last path segment of an address, without its query or fragment.
std::string lastSegment(std::string address) {
    // The query goes first, since a slash in it would otherwise be taken for the last one:
    // ads/global.xml?from=a/b gives global.xml.
    address = address.substr(0, address.find_first_of("?#"));
    const std::size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

struct Address {
    const char* attribute;
    XML fetchedAs;
};
constexpr Address kAddresses[] = {{"AUR", XML::AGlobal}, {"UR", XML::Global}};

// Addresses that lead back into the set under another kind: the same document fetched twice.
void checkAddresses(const SetMember& member, const std::vector<SetMember>& members, std::vector<Finding>& findings) {
    const std::string aur = attributeOf(member, "AUR").value_or("");
    const std::string ur = attributeOf(member, "UR").value_or("");
    if (!aur.empty() && aur == ur)
        findings.push_back(at(member, "AUR",
                              "AUR and UR are the same address \"" + aur +
                                  "\": the account and the global fetch get one document, read as both kinds"));
    for (const Address& address : kAddresses) {
        const std::string& value = address.fetchedAs == XML::AGlobal ? aur : ur;
        for (const SetMember& other : members) {
            // A document named under its own kind is the expected case and is skipped. Only file
            // names are compared, by case and without host or folder. The member itself is among
            // the others, so a document that leads back to itself is found too.
            if (other.kind == address.fetchedAs || value.empty() || lastSegment(value) != fileName(other.file)) continue;
            findings.push_back(at(member, address.attribute,
                                  std::string(address.attribute) + " \"" + value + "\" names " + fileName(other.file) +
                                      ", the set's " + kindName(other.kind) + " document: it would be fetched again and "
                                      "read as the " + kindName(address.fetchedAs) + " document"));
        }
    }
}

}  // namespace

std::vector<Finding> checkSet(const std::vector<SetMember>& members, const std::function<void()>& startStore) {
    std::vector<Finding> findings;
    startStore();
    const SetMember* ordersFrom = nullptr;
    // The order is fixed, whatever the order of members, because a later document may replace or
    // keep what an earlier one set. Of two members of one kind, only the first is read.
    for (const XML kind : {XML::Local, XML::AGlobal, XML::Global}) {
        const auto member = std::find_if(members.begin(), members.end(), [kind](const SetMember& m) { return m.kind == kind; });
        if (member == members.end()) {
            findings.push_back({"", 0, 0, "", Severity::Warning,
                                std::string("the set has no ") + kindName(kind) +
                                    " document, so what it would give is not checked with the others"});
            continue;
        }
        // The survey is run for what it leaves in the store; its result is dropped here.
        startReading(kind);
        (void)reader::surveyDocument(member->text);
        // Section A, with the order lists and the addresses, is read for these two kinds only.
        if (kind != XML::AGlobal) {
            // Ends as the global document, or the local one when there is no global; with neither
            // it stays null and the orders are not checked.
            ordersFrom = &*member;
            checkAddresses(*member, members, findings);
        }
    }
    if (ordersFrom) checkOrders(*ordersFrom, findings);
    // Must follow checkOrders(), which reads the store's current values and would otherwise judge
    // a freshly started store.
    startStore();
    return findings;
}

}  // namespace cipher_check

/*
 * Writes the ads section as one JSON object: the networks' readiness, the manager's counters, then
 * the timeline's own keys. It reads live objects at the moment of the dump, and each begin call
 * needs its matching end for the output to stay well formed.
 */
#include "ads/ad_state_dump.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ad_timeline.h"
#include "ads/ads_main_manager_controller.h"
#include "engine/core/json_writer.h"
#include "engine/core/state_dump.h"

namespace {

const char* formatName(AdSource::Format format) {
    switch (format) {
        case AdSource::Format::Interstitial: return "interstitial";
        case AdSource::Format::Banner: return "banner";
        case AdSource::Format::Rewarded: return "rewarded video";
        case AdSource::Format::Native: return "native";
    }
    return "";
}

// Each network's rows, in the registry's order; a native row is left out, as each panel keeps its
// own native ad.
void writeLoaded(engine::JsonWriter& j, const AdsMainManagerController& manager) {
    // Collects each name once, in first-seen order, so that a network with several formats gets a
    // single object.
    std::vector<std::string> networks;
    for (auto format : {AdSource::Format::Interstitial, AdSource::Format::Banner, AdSource::Format::Rewarded})
        for (const AdSource* row : manager.sources.ofFormat(format))
            if (std::find(networks.begin(), networks.end(), row->network()) == networks.end()) networks.push_back(row->network());
    for (const std::string& network : networks) {
        j.key(network).beginObject();
        // present() is tested before ready() because a source whose controller is gone would
        // throw. A network with just a banner row that is not ready gives {"banner": false}.
        for (auto format : {AdSource::Format::Interstitial, AdSource::Format::Banner, AdSource::Format::Rewarded})
            if (AdSource* row = manager.sources.find(network, format); row && row->present())
                j.key(formatName(format)).value(row->ready());
        j.endObject();
    }
}

void writeAds(engine::JsonWriter& j) {
    j.beginObject();
    j.key("loaded").beginObject();
    // With no manager, "loaded" and "counters" are still written as empty objects, so the section
    // keeps its shape.
    if (const AdsMainManagerController* m = AdsMainManagerController::instance.get()) writeLoaded(j, *m);
    j.endObject();
    j.key("counters").beginObject();
    if (const AdsMainManagerController* m = AdsMainManagerController::instance.get()) {
        j.key("count_Network").value(m->count_Network).key("max_attempt").value(m->max_attempt);
        j.key("total_attempt").value(m->total_attempt).key("lastattempt").value(m->lastattempt);
        j.key("ban_attempt").value(m->ban_attempt).key("is_nativebanercheck").value(m->is_nativebanercheck);
    }
    j.endObject();
    AdTimeline::writeDump(j);
    j.endObject();
}

}  // namespace

void registerAdStateDump() { engine::StateDump::addSection("ads", writeAds); }

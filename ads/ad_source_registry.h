#pragma once
// The rows of ad sources, one per network and format, that every walk of the in-game ad manager
// goes through. A network is one source class per format it serves and one row each.
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_source.h"

class AdSourceRegistry {
public:
    // The shipped rows: AdMob, Audience Network and Unity Ads.
    static AdSourceRegistry standard();

    // A later row for the same network and format replaces the earlier one.
    void add(std::unique_ptr<AdSource> source);
    // The row for `network` in `format`, or null: the walks pass such a name over.
    AdSource* find(const std::string& network, AdSource::Format format) const;
    NativeAdSource* native(const std::string& network) const;
    // The rows of one format, in the order they were added.
    std::vector<AdSource*> ofFormat(AdSource::Format format) const;

private:
    std::vector<std::unique_ptr<AdSource>> rows_;
};

#include "ads/ad_source_registry.h"

#include <algorithm>
#include <cassert>

void AdSourceRegistry::add(std::unique_ptr<AdSource> source) {
    // A programmer's error, dropped in a release build: nothing to add, or a native row that cannot
    // say what it fills a panel with.
    const bool usable =
        source && (source->format() != AdSource::Format::Native || dynamic_cast<NativeAdSource*>(source.get()));
    assert(usable);
    if (!usable) return;
    const auto same = [&](const std::unique_ptr<AdSource>& row) {
        return row->network() == source->network() && row->format() == source->format();
    };
    if (auto it = std::find_if(rows_.begin(), rows_.end(), same); it != rows_.end()) *it = std::move(source);
    else rows_.push_back(std::move(source));
}

AdSource* AdSourceRegistry::find(const std::string& network, AdSource::Format format) const {
    for (const auto& row : rows_)
        if (row->format() == format && row->network() == network) return row.get();
    return nullptr;
}

NativeAdSource* AdSourceRegistry::native(const std::string& network) const {
    return static_cast<NativeAdSource*>(find(network, AdSource::Format::Native));  // checked by add
}

std::vector<AdSource*> AdSourceRegistry::ofFormat(AdSource::Format format) const {
    std::vector<AdSource*> out;
    for (const auto& row : rows_)
        if (row->format() == format) out.push_back(row.get());
    return out;
}

#include "ads/ad_source_registry.h"

#include <algorithm>

void AdSourceRegistry::add(std::unique_ptr<AdSource> source) {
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
    return dynamic_cast<NativeAdSource*>(find(network, AdSource::Format::Native));
}

std::vector<AdSource*> AdSourceRegistry::ofFormat(AdSource::Format format) const {
    std::vector<AdSource*> out;
    for (const auto& row : rows_)
        if (row->format() == format) out.push_back(row.get());
    return out;
}

// Any input must either read or stop with DocumentError; nothing else may escape, and what was
// read must hold together. Each input is read as every kind of document; its length picks the
// platform, so that the seeds stay plain documents.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/application.h"
#include "engine/io/log.h"
#include "platform/analytics/analytics_recorder.h"
#include "sdk/ad_ids.h"
#include "sdk/document_error.h"
#include "sdk/document_reader_internal.h"
#include "sdk/marqel_ads.h"
#include "sdk/xml_kind.h"

namespace {

using ZebAdSdk::AdIDs;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::XML;

void checkPopupLists(const ZebAdSdk::NStringList& names, const ZebAdSdk::NStringList& links, int count) {
    if (!names) return;
    // The lists end at their last entry, which stands below the count.
    if (!links || names->size() > static_cast<std::size_t>(count) || links->size() != names->size()) std::abort();
}

void checkOrderTable() {
    // Rows of one placement are numbered 0, 1, 2 ... in list order.
    int next[9] = {};
    for (const auto& row : MarqelAds::ni.idnetowrk.adnetwork) {
        if (row.mp_id < 0 || row.mp_id > 8 || row.netowrk_adorder != next[row.mp_id]) std::abort();
        ++next[row.mp_id];
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Application::setPlatform(size % 2 == 0 ? engine::Platform::Android : engine::Platform::LinuxPlayer);
    const std::string text(reinterpret_cast<const char*>(data), size);

    for (const XML kind : {XML::Local, XML::AGlobal, XML::Global}) {
        ZebAdSdk::xmltype = kind;
        MarqelAds::isadIDS_loadcounter = 2;
        try {
            MarqelAds::temp_parsingxml(text);
        } catch (const ZebAdSdk::DocumentError&) {
        }
        checkPopupLists(MarqelAds::NativeGameNamePopupList, MarqelAds::NativeGameLinkPopupList,
                        AdIDs::NativePopupCount);
        checkPopupLists(MarqelAds::LocalNativeGameNamePopupList, MarqelAds::LocalNativeGameLinkPopupList,
                        AdIDs::LocalNativePopupCount);
        checkOrderTable();
    }

    ZebAdSdk::xmltype = XML::Global;
    (void)ZebAdSdk::document_reader::surveyDocument(text);
    platform::AnalyticsRecorder::clear();  // keeps memory flat over millions of runs
    return 0;
}

#include "app/cipher_check_store.h"

#include <array>
#include <climits>
#include <utility>

#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/marqel_ads.h"

namespace cipher_check {

namespace {

using ZebAdSdk::AdIDs;
using ZebAdSdk::AGameUtils;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::NString;
using ZebAdSdk::NStringList;

// No document can give a value holding this control character.
const std::string kScrambled = "\x01";

std::string show(bool value) { return value ? "true" : "false"; }
std::string show(int value) { return std::to_string(value); }
std::string show(const std::string& value) { return "\"" + value + "\""; }
std::string show(const NString& value) { return value ? show(*value) : "null"; }
template <class List>
std::string showList(const List& list) {
    std::string out = "[";
    for (const auto& item : list) out += (out.size() > 1 ? ", " : "") + show(item);
    return out + "]";
}
std::string show(const std::vector<std::string>& list) { return showList(list); }
std::string show(const std::array<NString, 10>& list) { return showList(list); }
std::string show(const NStringList& list) { return list ? showList(*list) : "null"; }

void scramble(bool& value) { value = !value; }
void scramble(int& value) { value = INT_MIN; }
void scramble(std::string& value) { value = kScrambled; }
void scramble(NString& value) { value = kScrambled; }
void scramble(std::vector<std::string>& list) { list = {kScrambled}; }
void scramble(std::array<NString, 10>& list) { list.fill(kScrambled); }
void scramble(NStringList& list) { list = std::vector<NString>{kScrambled}; }

template <class T>
StoreField field(std::string name, T& value) {
    return {std::move(name), [&value] { return show(value); }, [&value] { scramble(value); },
            [&value] { return std::function<void()>([&value, saved = value] { value = saved; }); }};
}

// One placement of the network order table, shown as its names in order.
StoreField orderField(int placement) {
    auto& rows = MarqelAds::ni.idnetowrk.adnetwork;
    return {"network order of placement " + std::to_string(placement),
            [&rows, placement] {
                std::vector<std::string> names;
                for (const auto& row : rows)
                    if (row.mp_id == placement)
                        names.push_back(std::to_string(row.netowrk_adorder) + ":" + row.network_adname);
                return show(names);
            },
            [placement] {
                std::erase_if(MarqelAds::ni.idnetowrk.adnetwork, [placement](const auto& row) { return row.mp_id == placement; });
                MarqelAds::ni.addata(placement, kScrambled, 0);
            },
            [&rows] { return std::function<void()>([&rows, saved = rows] { rows = saved; }); }};
}

std::vector<StoreField> makeFields() {
    std::vector<StoreField> f;
    const auto add = [&f](StoreField entry) { f.push_back(std::move(entry)); };
#define STORE_FIELD(owner, name) add(field(#owner "." #name, owner::name))
    STORE_FIELD(MarqelAds, AdmobBigBanner);
    STORE_FIELD(MarqelAds, AdmobBigBannerSplash);
    STORE_FIELD(MarqelAds, AdmobBigBannerLoading);
    STORE_FIELD(MarqelAds, AdmobBigBannerPanel);
    STORE_FIELD(MarqelAds, Ad_RoundRobin);
    STORE_FIELD(MarqelAds, BannerAd_RoundRobin);
    STORE_FIELD(MarqelAds, VideoAd_RoundRobin);
    STORE_FIELD(MarqelAds, AdmobFill);
    STORE_FIELD(MarqelAds, FBloadingFill);
    STORE_FIELD(MarqelAds, FBpanelFill);
    STORE_FIELD(MarqelAds, FBSplashFill);
    STORE_FIELD(MarqelAds, FBLevelFill);
    STORE_FIELD(MarqelAds, FBPauseFill);
    STORE_FIELD(MarqelAds, FBSucessFill);
    STORE_FIELD(MarqelAds, FBFailFill);
    STORE_FIELD(MarqelAds, FBExitFill);
    STORE_FIELD(MarqelAds, FBClickFill);
    STORE_FIELD(MarqelAds, FBClickLoadingFill);
    STORE_FIELD(MarqelAds, FBClickPanelFill);
    STORE_FIELD(MarqelAds, FBDelayFill);
    STORE_FIELD(MarqelAds, FBDelayLoadingFill);
    STORE_FIELD(MarqelAds, FBDelayPanelFill);
    STORE_FIELD(MarqelAds, FBBtnInteractableFill);
    STORE_FIELD(MarqelAds, AD_DailyRewardFlag);
    STORE_FIELD(MarqelAds, RatePanelMainD);
    STORE_FIELD(MarqelAds, AD_FullScreenHomeFlag);
    STORE_FIELD(MarqelAds, AD_NativePopupFlag);
    STORE_FIELD(MarqelAds, AD_WellcomeRewardFlag);
    STORE_FIELD(MarqelAds, AD_DisableStartApp);
    STORE_FIELD(MarqelAds, NativeLocalFlag);
    STORE_FIELD(MarqelAds, isBackFilledEnabled);
    STORE_FIELD(MarqelAds, OverrideFlag);
    STORE_FIELD(MarqelAds, FBClickFillAdjustSplash);
    STORE_FIELD(MarqelAds, FBClickFillAdjustPanal);
    STORE_FIELD(MarqelAds, FBClickFillAdjustLoading);

    STORE_FIELD(AdIDs, AdmobBannerID);
    STORE_FIELD(AdIDs, AdmobNormalBannerID);
    STORE_FIELD(AdIDs, AdmobBigBannerID);
    STORE_FIELD(AdIDs, AdmobPanalBigBannerID);
    STORE_FIELD(AdIDs, AdmobLoadingBigBannerID);
    STORE_FIELD(AdIDs, AdmobVideoID);
    STORE_FIELD(AdIDs, AdmobInterID);
    STORE_FIELD(AdIDs, AdmobInter_CustomID);
    STORE_FIELD(AdIDs, AdmobInter_HighID);
    STORE_FIELD(AdIDs, AdmobNative);
    STORE_FIELD(AdIDs, UnityAdID);
    STORE_FIELD(AdIDs, StartAppID);
    STORE_FIELD(AdIDs, IronSourceId);
    STORE_FIELD(AdIDs, AppLovinId);
    STORE_FIELD(AdIDs, ChartAppID);
    STORE_FIELD(AdIDs, ChartSignID);
    STORE_FIELD(AdIDs, LeadboltAppTrackerID);
    STORE_FIELD(AdIDs, HeyZapPublisherKey);
    STORE_FIELD(AdIDs, FlurryID);
    STORE_FIELD(AdIDs, GoogleAnalyticsID);
    STORE_FIELD(AdIDs, FBAnalyticID);
    STORE_FIELD(AdIDs, FBBannerID);
    STORE_FIELD(AdIDs, FBInterID);
    STORE_FIELD(AdIDs, FBInter_CustomID);
    STORE_FIELD(AdIDs, FBInter_AllID);
    STORE_FIELD(AdIDs, FBInterPanelID);
    STORE_FIELD(AdIDs, FBInterPanel_CustomID);
    STORE_FIELD(AdIDs, FBInterPanel_AllID);
    STORE_FIELD(AdIDs, FBInterExitID);
    STORE_FIELD(AdIDs, FBInterExit_CustomID);
    STORE_FIELD(AdIDs, FBInterExit_AllID);
    STORE_FIELD(AdIDs, FBVideoID);
    STORE_FIELD(AdIDs, FBVideoID_Custom);
    STORE_FIELD(AdIDs, FBVideoID_All);
    STORE_FIELD(AdIDs, FBNativeID);
    STORE_FIELD(AdIDs, FBNativeID_Custom);
    STORE_FIELD(AdIDs, FBNativeID_All);
    STORE_FIELD(AdIDs, FBNativeLoadingID);
    STORE_FIELD(AdIDs, FBNativeLoadingID_Custom);
    STORE_FIELD(AdIDs, FBNativeLoadingID_All);
    STORE_FIELD(AdIDs, FBNativeExitID);
    STORE_FIELD(AdIDs, FBNativeExitID_Custom);
    STORE_FIELD(AdIDs, FBNativeExitID_All);
    STORE_FIELD(AdIDs, FBNativePauseID);
    STORE_FIELD(AdIDs, FBNativePauseID_Custom);
    STORE_FIELD(AdIDs, FBNativePauseID_All);
    STORE_FIELD(AdIDs, FBNativeSucessID);
    STORE_FIELD(AdIDs, FBNativeSucessID_Custom);
    STORE_FIELD(AdIDs, FBNativeSucessID_All);
    STORE_FIELD(AdIDs, FBNativeFailID);
    STORE_FIELD(AdIDs, FBNativeFailID_Custom);
    STORE_FIELD(AdIDs, FBNativeFailID_All);
    STORE_FIELD(AdIDs, FBNativeFullScreenID);
    STORE_FIELD(AdIDs, NativeTitle);
    STORE_FIELD(AdIDs, NativeBodyText);
    STORE_FIELD(AdIDs, AdDelayValue);
    STORE_FIELD(AdIDs, NativePopupCount);
    STORE_FIELD(AdIDs, NativeGameName);
    STORE_FIELD(AdIDs, NativeURL);
    STORE_FIELD(AdIDs, LocalNativePopupCount);
    STORE_FIELD(AdIDs, LocalNativeGameName);
    STORE_FIELD(AdIDs, LocalNativeURL);

    STORE_FIELD(MarqelAds, UR);
    STORE_FIELD(MarqelAds, AUR);
    STORE_FIELD(MarqelAds, GUR);
    STORE_FIELD(AGameUtils, MORE_APPS_DN);
    STORE_FIELD(AGameUtils, FLURRY_ID);
    STORE_FIELD(MarqelAds, CrossPromoPackages);
    STORE_FIELD(MarqelAds, PackageA);
    STORE_FIELD(MarqelAds, PackageB);
    STORE_FIELD(MarqelAds, PackageC);
    STORE_FIELD(MarqelAds, PackageD);
    STORE_FIELD(MarqelAds, PackageE);
    STORE_FIELD(MarqelAds, PackageF);
    STORE_FIELD(MarqelAds, PackageG);
    STORE_FIELD(MarqelAds, PackageH);
    STORE_FIELD(MarqelAds, PackageI);
    STORE_FIELD(MarqelAds, PackageJ);
    STORE_FIELD(MarqelAds, arrpackages);
    STORE_FIELD(MarqelAds, arlist);
    STORE_FIELD(MarqelAds, arlistgif);
    STORE_FIELD(MarqelAds, arlistfullinster);
    STORE_FIELD(MarqelAds, NativeGameNamePopupList);
    STORE_FIELD(MarqelAds, NativeGameLinkPopupList);
    STORE_FIELD(MarqelAds, LocalNativeGameNamePopupList);
    STORE_FIELD(MarqelAds, LocalNativeGameLinkPopupList);
#undef STORE_FIELD
    for (int placement = 0; placement <= 8; ++placement) add(orderField(placement));
    return f;
}

}  // namespace

const std::vector<StoreField>& storeFields() {
    static const std::vector<StoreField> fields = makeFields();
    return fields;
}

std::vector<std::string> storeValues() {
    std::vector<std::string> values;
    for (const StoreField& f : storeFields()) values.push_back(f.show());
    return values;
}

std::function<void()> saveStore() {
    std::vector<std::function<void()>> restorers;
    for (const StoreField& f : storeFields()) restorers.push_back(f.save());
    return [restorers = std::move(restorers)] {
        for (const auto& restore : restorers) restore();
    };
}

void scrambleStore() {
    for (const StoreField& f : storeFields()) f.scramble();
}

}  // namespace cipher_check

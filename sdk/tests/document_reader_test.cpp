#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "platform/analytics/analytics_recorder.h"
#include "platform/analytics/facebook_sdk.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/document_error.h"
#include "sdk/marqel_ads.h"
#include "sdk/tests/document_fixture.h"

namespace {

using stunt::test::Attributes;
using stunt::test::documentOf;
using stunt::test::requiredAttributes;
using stunt::test::with;
using stunt::test::without;
using ZebAdSdk::AdIDs;
using ZebAdSdk::DocumentError;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::XML;

class DocumentReaderTest : public stunt::test::ReaderTest {};

std::vector<std::string> namesAt(int placement) {
    std::vector<std::string> names;
    for (const auto& row : MarqelAds::ni.idnetowrk.adnetwork)
        if (row.mp_id == placement) names.push_back(row.network_adname);
    return names;
}

TEST_F(DocumentReaderTest, LocalDocumentFillsTheStoreAndAdvancesToAccount) {
    bootAs(XML::Local);
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "AdmobBigBanner", "big-1")));

    EXPECT_EQ(Marqellocal::xmltype, XML::AGlobal);
    EXPECT_TRUE(MarqelAds::xmlObj);
    EXPECT_EQ(AdIDs::AdmobBannerID, "banner-1");
    EXPECT_EQ(AdIDs::AdmobBigBannerID, "big-1");
    EXPECT_EQ(AdIDs::AdmobNormalBannerID, "");      // absent: empty, not null
    EXPECT_FALSE(AdIDs::AdmobVideoID.has_value());  // absent: unchanged
    EXPECT_EQ(AdIDs::LeadboltAppTrackerID, "acbedf");
    EXPECT_EQ(AdIDs::FBNativeID_All, "fb-native");
    EXPECT_EQ(AdIDs::FBNativeSucessID_Custom, "fb-success");
    EXPECT_EQ(AdIDs::FBInterPanel_AllID, "fb-inter");
    EXPECT_EQ(AdIDs::AdmobInter_HighID, "inter-1");
    EXPECT_EQ(AdIDs::NativeTitle, "New Game Available");
    EXPECT_EQ(AdIDs::NativeBodyText, "Do you want to download a new version ?");
    EXPECT_EQ(AdIDs::IronSourceId, "");
    EXPECT_EQ(MarqelAds::FBClickFillAdjustSplash, "-1");
    EXPECT_TRUE(MarqelAds::FBDelayFill);
    EXPECT_TRUE(MarqelAds::FBBtnInteractableFill);
    EXPECT_TRUE(MarqelAds::AdmobFill);
    EXPECT_EQ(MarqelAds::CrossPromoPackages,
              "http://x/a/com.a.png*http://x/a/com.b.png*http://x/a/com.c.png*http://x/a/com.d.png*http://x/a/com.e.png");
    EXPECT_EQ(MarqelAds::PackageA, "");  // only the cross-promotion block stores the packages
    EXPECT_EQ(ZebAdSdk::AGameUtils::MORE_APPS_DN, "Maker");
    EXPECT_EQ(ZebAdSdk::AGameUtils::FLURRY_ID, "flurry-key");
    EXPECT_EQ(MarqelAds::UR, "http://x/global.xml");
    EXPECT_EQ(MarqelAds::AUR, "http://x/account.xml");
    EXPECT_EQ(namesAt(3), (std::vector<std::string>{"admob", "fb", "applovin", "unity"}));
    EXPECT_EQ(namesAt(8).front(), "startapp");
    EXPECT_EQ(engine::Prefs::getString("StartAppID"), "start-1");

    for (const char* line : {"]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]",
                             "!!!!!!!!  Here We Go !!!!!!!", "localadscomplete",
                             " - - - - - -  -NativeLocalFlag    - - - -- - - - - -    False",
                             "OverrideFlag attribute not found"})
        EXPECT_TRUE(engine::Log::contains(line)) << line;
}

TEST_F(DocumentReaderTest, FlagsFollowTheLetterTRule) {
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"True", true}, {"t", true}, {"TRUE", true}, {"not", true},
        {"false", false}, {"no", false}, {"0", false}, {"1", false}, {"yes", false}, {"", false},
    };
    bootAs(XML::Local);
    for (const auto& [value, expected] : cases) {
        Marqellocal::xmltype = XML::Local;
        MarqelAds::temp_parsingxml(documentOf(with(with(requiredAttributes(), "AD_BigBannerSplash", value),
                                                   "FBSplashFill", value)));
        EXPECT_EQ(MarqelAds::AdmobBigBannerSplash, expected) << value;
        EXPECT_EQ(MarqelAds::FBSplashFill, expected) << value;
    }
    Marqellocal::xmltype = XML::Local;
    MarqelAds::temp_parsingxml(documentOf(requiredAttributes()));
    EXPECT_TRUE(MarqelAds::AdmobBigBannerSplash) << "absent keeps the true default";
    EXPECT_FALSE(MarqelAds::FBSplashFill);
}

TEST_F(DocumentReaderTest, OverrideFlagKeepsItsValueForUnknownWords) {
    struct Case {
        const char* value;
        bool before;
        bool after;
    };
    const Case cases[] = {{"xyz", true, true}, {"xyz", false, false}, {"", true, false},
                          {"off", true, false}, {"on", false, false}, {"yes!t", false, true}};
    bootAs(XML::Local);
    for (const Case& c : cases) {
        Marqellocal::xmltype = XML::Local;
        MarqelAds::OverrideFlag = c.before;
        MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "OverrideFlag", c.value)));
        EXPECT_EQ(MarqelAds::OverrideFlag, c.after) << '"' << c.value << '"';
    }
    EXPECT_EQ(engine::Log::count("OverrideFlag attribute have no value"), 1);
}

TEST_F(DocumentReaderTest, BackFillMaybeKeepsInGlobalAndClearsInAccount) {
    bootAs(XML::Global);
    MarqelAds::isBackFilledEnabled = true;
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "BackFillEnabled", "maybe")));
    EXPECT_TRUE(MarqelAds::isBackFilledEnabled);
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "BackFillEnabled", "nope")));
    EXPECT_FALSE(MarqelAds::isBackFilledEnabled);

    Marqellocal::xmltype = XML::AGlobal;
    MarqelAds::isBackFilledEnabled = true;
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "BackFillEnabled", "maybe")));
    EXPECT_FALSE(MarqelAds::isBackFilledEnabled);
}

TEST_F(DocumentReaderTest, AccountDocumentReadsCrossPromotionOnlyWhenBackFillHasT) {
    bootAs(XML::AGlobal);
    // An account document carries no identifiers: a record of just section B and C is enough.
    Attributes account = {{"BackFillEnabled", "false"}};
    for (char c = 'A'; c <= 'J'; ++c)
        account.emplace_back(std::string("Package") + c, std::string("http://x/p/com.") + c + ".png");
    account.emplace_back("GICONUR_B", "http://x/g/com.b.gif");

    MarqelAds::temp_parsingxml(documentOf(account));
    EXPECT_EQ(MarqelAds::PackageA, "");
    EXPECT_TRUE(MarqelAds::arlistgif.empty());
    EXPECT_FALSE(engine::Log::contains("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - "));
    EXPECT_EQ(Marqellocal::xmltype, XML::AGlobal) << "no fetch result recorded: the kind stays";
    EXPECT_FALSE(AdIDs::AdmobBannerID.has_value());

    MarqelAds::isadIDS_loadcounter = 2;
    MarqelAds::marqelAdsSdk_initialized = true;
    MarqelAds::temp_parsingxml(documentOf(with(account, "BackFillEnabled", "true")));
    EXPECT_EQ(MarqelAds::PackageA, "http://x/p/com.A.png");
    EXPECT_EQ(MarqelAds::arlistgif, std::vector<std::string>{"http://x/g/com.b.gif"});
    EXPECT_EQ(MarqelAds::arlist.size(), 10u);
    EXPECT_TRUE(engine::Log::contains("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - "));
    EXPECT_TRUE(engine::Log::contains("Acount type complete"));
    EXPECT_EQ(Marqellocal::xmltype, XML::Global);
    EXPECT_EQ(MarqelAds::isadIDS_loadcounter, 0);
    EXPECT_FALSE(MarqelAds::marqelAdsSdk_initialized);
}

TEST_F(DocumentReaderTest, InstalledPromotedAppsAreFilteredOutOnAndroid) {
    writeDataFile("data/installed-packages.txt", "# installed\ncom.b\n  com.fullc  \n");
    bootAs(XML::Global);
    Attributes doc = with(with(with(requiredAttributes(), "GICONUR_B", "http://x/g/com.b.gif"), "GICONUR_C",
                               "http://x/g/com.c.gif"),
                          "GICONUR_D", "http://x/g/noname");
    doc = with(with(doc, "FullInsterUR_C", "http://x/f/com.fullc.jpg"), "FullInsterUR_D", "http://x/f/com.fulld.jpg");
    MarqelAds::arlistgif = {"stale"};
    MarqelAds::temp_parsingxml(documentOf(doc));

    EXPECT_EQ(MarqelAds::arlistgif, std::vector<std::string>{"http://x/g/com.c.gif"});
    EXPECT_EQ(MarqelAds::arlistfullinster, std::vector<std::string>{"http://x/f/com.fulld.jpg"});
    EXPECT_EQ(MarqelAds::arlist.size(), 9u);  // com.b is installed
    EXPECT_EQ(MarqelAds::GUR, "http://x/a/com.j.png");
    for (const auto& slot : MarqelAds::arrpackages) EXPECT_FALSE(slot.has_value());
}

TEST_F(DocumentReaderTest, NothingCountsAsInstalledOffAndroid) {
    writeDataFile("data/installed-packages.txt", "com.b\n");
    bootAs(XML::Global, engine::Platform::LinuxPlayer);
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "GICONUR_B", "http://x/g/com.b.gif")));
    EXPECT_EQ(MarqelAds::arlistgif, std::vector<std::string>{"http://x/g/com.b.gif"});
    EXPECT_TRUE(MarqelAds::arlist.empty());
    EXPECT_EQ(MarqelAds::arrpackages[0], "http://x/a/com.a.png");
    EXPECT_EQ(MarqelAds::arrpackages[9], "http://x/a/com.j.png");
}

TEST_F(DocumentReaderTest, PopupListKeepsGapsAndPicksWithTheRandomSource) {
    bootAs(XML::Global);
    engine::Random::setSource(std::make_unique<stunt::test::FixedRandom>(2));
    Attributes doc = with(with(with(requiredAttributes(), "NativePopupCount", "3"), "NativeGameName0", "Racer"),
                          "NativeURL2", "com.racer");
    MarqelAds::temp_parsingxml(documentOf(doc));

    // Read twice: into the local lists (LocalNativePopup defaults to true) and the global ones.
    for (const auto* names : {&MarqelAds::NativeGameNamePopupList, &MarqelAds::LocalNativeGameNamePopupList}) {
        ASSERT_TRUE(names->has_value());
        EXPECT_EQ(**names, (std::vector<ZebAdSdk::NString>{"Racer", std::nullopt, std::nullopt}));
    }
    EXPECT_EQ(*MarqelAds::NativeGameLinkPopupList,
              (std::vector<ZebAdSdk::NString>{std::nullopt, std::nullopt, "com.racer"}));
    EXPECT_EQ(AdIDs::NativePopupCount, 3);
    EXPECT_EQ(AdIDs::LocalNativePopupCount, 3);
    EXPECT_EQ(AdIDs::NativeURL, "com.racer");
    EXPECT_FALSE(AdIDs::NativeGameName.has_value()) << "the pick may copy a null";
    EXPECT_EQ(AdIDs::LocalNativeURL, "com.racer");
    for (const char* line : {"AdIDs.NativePopupCount = 3", "AdIDs.LocalNativePopupCount = 3",
                             "NativeGameNamePopupList[0] = Racer", "NativeGameLinkPopupList[2] = com.racer",
                             "TTTTTTTTTTTTTTTTTTTT   "})
        EXPECT_TRUE(engine::Log::contains(line)) << line;
    EXPECT_EQ(engine::Log::count("NativeGameNamePopupList[0] = Racer"), 2);
}

TEST_F(DocumentReaderTest, BadPopupCountStopsReading) {
    for (const char* count : {"abc", "-1", "3x", " 3", "", "99999999999", "100000"}) {
        bootAs(XML::Global);
        AdIDs::AdDelayValue = "before";
        EXPECT_THROW(MarqelAds::temp_parsingxml(documentOf(with(with(requiredAttributes(), "NativePopupCount", count),
                                                                 "adDelay", "5"))),
                     DocumentError)
            << count;
        EXPECT_EQ(AdIDs::AdmobBannerID, "banner-1") << "fields before the count stay";
        EXPECT_EQ(AdIDs::AdDelayValue, "before") << "fields after it are not read";
        EXPECT_EQ(Marqellocal::xmltype, XML::Global);
        engine::Engine::shutdown();
        booted_ = false;
    }
}

TEST_F(DocumentReaderTest, AbsentRequiredAttributeStopsThereAndKeepsTheKind) {
    struct Case {
        const char* absent;
        bool storedAdmobBanner;
    };
    const Case cases[] = {{"AdmobBanner", false}, {"FBNativeID", true}, {"ADMobFill", true}, {"PackageC", true},
                          {"AUR", true}};
    for (const Case& c : cases) {
        bootAs(XML::Local);
        AdIDs::AdmobBannerID.reset();
        try {
            MarqelAds::temp_parsingxml(documentOf(without(requiredAttributes(), c.absent)));
            ADD_FAILURE() << c.absent << " absent was accepted";
        } catch (const DocumentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.absent), std::string::npos) << error.what();
        }
        EXPECT_EQ(AdIDs::AdmobBannerID.has_value(), c.storedAdmobBanner) << c.absent;
        EXPECT_EQ(Marqellocal::xmltype, XML::Local) << c.absent;
        EXPECT_FALSE(engine::Log::contains("localadscomplete"));
        EXPECT_FALSE(engine::Prefs::hasKey("StartAppID")) << "InitializeAllAdNetworks is not reached";
        engine::Engine::shutdown();
        booted_ = false;
    }
}

TEST_F(DocumentReaderTest, FallbackIdIsRequiredWhenItsVariantIsAbsent) {
    bootAs(XML::Local);
    Attributes doc = with(without(requiredAttributes(), "FBNativeExitID"), "FBNative_Exit_AllID", "exit-all");
    EXPECT_THROW(MarqelAds::temp_parsingxml(documentOf(doc)), DocumentError);
    EXPECT_EQ(AdIDs::FBNativeExitID_All, "exit-all");
    EXPECT_FALSE(AdIDs::FBNativeExitID_Custom.has_value());

    doc = with(doc, "FBNative_Exit_CustomID", "exit-custom");
    MarqelAds::temp_parsingxml(documentOf(doc));
    EXPECT_EQ(AdIDs::FBNativeExitID_Custom, "exit-custom");
    EXPECT_FALSE(AdIDs::FBNativeExitID.has_value());
}

TEST_F(DocumentReaderTest, MalformedDocumentsStopBeforeAnything) {
    const char* documents[] = {"", "not xml", "<config><IDs AdmobBanner=\"x\"></config>", "<a/><b/>",
                               "<a/>trailing", "lead<a/>", "<config><IDs AdmobBanner=\"x/></config>"};
    bootAs(XML::Local);
    for (const char* text : documents) {
        EXPECT_THROW(MarqelAds::temp_parsingxml(text), DocumentError) << text;
        EXPECT_FALSE(AdIDs::AdmobBannerID.has_value());
        EXPECT_FALSE(MarqelAds::xmlObj) << "a failed parse does not replace the document";
    }
    EXPECT_EQ(Marqellocal::xmltype, XML::Local);
}

TEST_F(DocumentReaderTest, SecondRecordOfALocalDocumentIsReadAsAccount) {
    bootAs(XML::Local);
    Attributes second = with(requiredAttributes(), "AdmobBanner", "second-banner");
    second = with(with(second, "GICONUR", "http://x/g/com.z.gif"), "DN", "Other");
    MarqelAds::temp_parsingxml(documentOf(std::vector<Attributes>{requiredAttributes(), second}));

    EXPECT_EQ(AdIDs::AdmobBannerID, "banner-1") << "section A is not read for an account record";
    EXPECT_EQ(ZebAdSdk::AGameUtils::MORE_APPS_DN, "Maker") << "nor section D";
    EXPECT_EQ(MarqelAds::arlistgif, std::vector<std::string>{"http://x/g/com.z.gif"}) << "section C is";
    EXPECT_EQ(Marqellocal::xmltype, XML::AGlobal);
    EXPECT_TRUE(engine::Log::contains("]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]"));
}

TEST_F(DocumentReaderTest, OnlyIdsChildrenOfTheRootAreRecords) {
    bootAs(XML::Local);
    const std::string text = "<config><Other AdmobBanner=\"no\"/><group>" + stunt::test::recordXml(requiredAttributes()) +
                             "</group><!-- c --></config>";
    MarqelAds::temp_parsingxml(text);
    EXPECT_FALSE(AdIDs::AdmobBannerID.has_value());
    EXPECT_EQ(Marqellocal::xmltype, XML::Local) << "no record, no advance";
    EXPECT_EQ(engine::Prefs::getString("StartAppID", "unset"), "") << "InitializeAllAdNetworks still runs";
}

TEST_F(DocumentReaderTest, GlobalOnlyKeysAreIgnoredInLocalDocuments) {
    bootAs(XML::Local);
    Attributes doc = with(with(with(requiredAttributes(), "LocalNativePopup", "true"), "AD_NativePopup", "true"),
                          "adDelay", "7");
    MarqelAds::temp_parsingxml(documentOf(doc));
    EXPECT_FALSE(MarqelAds::NativeLocalFlag);
    EXPECT_FALSE(MarqelAds::AD_NativePopupFlag);
    EXPECT_EQ(AdIDs::AdDelayValue, "1");

    Marqellocal::xmltype = XML::Global;
    MarqelAds::temp_parsingxml(documentOf(with(doc, "adDelay", " 7 ")));
    EXPECT_TRUE(MarqelAds::NativeLocalFlag);
    EXPECT_TRUE(MarqelAds::AD_NativePopupFlag);
    EXPECT_EQ(AdIDs::AdDelayValue, " 7 ") << "text is stored as written";
}

TEST_F(DocumentReaderTest, CompletionLogsTheAdEventWithFacebookOnlyWhenInitialised) {
    bootAs(XML::Local);
    MarqelAds::temp_parsingxml(documentOf(requiredAttributes()));
    platform::FacebookSdk::init();
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "AdmobBanner", "b2")));  // now AGlobal, counter 0
    Marqellocal::xmltype = XML::Global;
    MarqelAds::temp_parsingxml(documentOf(requiredAttributes()));

    std::vector<std::string> calls;
    for (const auto& e : platform::AnalyticsRecorder::events())
        if (e.call == "logAppEvent" || e.call == "logEvent") calls.push_back(e.service + ":" + e.name);
    EXPECT_EQ(calls, (std::vector<std::string>{"Flurry:InGame XML Available", "Facebook:OnlineGame XML Available",
                                               "Flurry:OnlineGame XML Available"}));
    EXPECT_TRUE(engine::Log::contains("Globalxml type complete"));
}

TEST_F(DocumentReaderTest, OrderStringWithAnEmptyPieceGivesAnEmptyName) {
    bootAs(XML::Local);
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "BannerAdOrder", "admob,,fb")));
    EXPECT_EQ(namesAt(3), (std::vector<std::string>{"admob", "", "fb"}));
    EXPECT_EQ(MarqelAds::ni.idnetowrk.adnetwork.size(), 6u + 6u + 5u + 3u + 6u + 2u + 2u + 2u + 7u);
}

}  // namespace

namespace stunt::test {
namespace {

// A document's huge value reaches the log as one cut line per mention: two reads of a document
// whose popup name is 900 KB grow the log file by a few tens of kilobytes, not by the document.
TEST_F(ReaderTest, AHugeValueGrowsTheLogByACutLineOnly) {
    engine::EngineConfig config;
    const std::string logPath = dataDir() + "/data/player.log";
    config.logFile = logPath;
    boot(config);
    Marqellocal::xmltype = ZebAdSdk::XML::Global;
    const std::string huge(900 * 1024, 'n');
    const std::string doc = documentOf(with(with(requiredAttributes(), "NativePopupCount", "1"), "NativeGameName0", huge));
    for (int start = 0; start < 2; ++start) ZebAdSdk::MarqelAds::temp_parsingxml(doc);
    engine::Log::closeFile();
    const std::string prefix = "NativeGameNamePopupList[0] = ";
    const std::size_t kept = engine::Log::kMaxLineBytes - prefix.size();
    EXPECT_EQ(engine::Log::count(prefix + std::string(kept, 'n') + " [" + std::to_string(huge.size() - kept) +
                                 " more bytes left out]"),
              4)
        << "each read fills the local and the global popup list";
    EXPECT_LT(std::filesystem::file_size(logPath), 200u * 1024u);
}

}  // namespace
}  // namespace stunt::test

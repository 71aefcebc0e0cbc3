#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/log.h"
#include "engine/io/prefs.h"
#include "platform/analytics/analytics_recorder.h"
#include "platform/analytics/facebook_sdk.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/document_error.h"
#include "sdk/document_reader_internal.h"
#include "sdk/local_config_reader.h"
#include "sdk/string_cipher.h"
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

// Returns the names in table order; a placement without rows gives an empty vector, on which
// front() must not be called.
std::vector<std::string> namesAt(int placement) {
    std::vector<std::string> names;
    for (const auto& row : MarqelAds::ni.idnetowrk.adnetwork)
        if (row.mp_id == placement) names.push_back(row.network_adname);
    return names;
}

TEST_F(DocumentReaderTest, LocalDocumentFillsTheStoreAndAdvancesToAccount) {
    bootAs(XML::Local);
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "AdmobBigBanner", "big-1")));

    // A completed Local document moves the kind on, so the next document is read by the account
    // rules.
    EXPECT_EQ(Marqellocal::xmltype, XML::AGlobal);
    EXPECT_TRUE(MarqelAds::xmlObj);
    EXPECT_EQ(AdIDs::AdmobBannerID, "banner-1");
    EXPECT_EQ(AdIDs::AdmobBigBannerID, "big-1");
    EXPECT_EQ(AdIDs::AdmobNormalBannerID, "");      // absent: empty, not null
    EXPECT_FALSE(AdIDs::AdmobVideoID.has_value());  // absent: unchanged
    // This ID passes through the pair swap of decryptID, so "abcdef" is stored as "acbedf".
    EXPECT_EQ(AdIDs::LeadboltAppTrackerID, "acbedf");
    // The record has no separate _All, _Custom or _High attributes, so these fields fall back to
    // the general ID of their group.
    EXPECT_EQ(AdIDs::FBNativeID_All, "fb-native");
    EXPECT_EQ(AdIDs::FBNativeSucessID_Custom, "fb-success");
    EXPECT_EQ(AdIDs::FBInterPanel_AllID, "fb-inter");
    EXPECT_EQ(AdIDs::AdmobInter_HighID, "inter-1");
    // Neither text is in the record; absence gives these default wordings, not null.
    EXPECT_EQ(AdIDs::NativeTitle, "New Game Available");
    EXPECT_EQ(AdIDs::NativeBodyText, "Do you want to download a new version ?");
    EXPECT_EQ(AdIDs::IronSourceId, "");
    EXPECT_EQ(MarqelAds::FBClickFillAdjustSplash, "-1");
    // Both switches start out false and the record does not mention them, so here absence turns
    // them on.
    EXPECT_TRUE(MarqelAds::FBDelayFill);
    EXPECT_TRUE(MarqelAds::FBBtnInteractableFill);
    EXPECT_TRUE(MarqelAds::AdmobFill);
    // Packages A to E are joined with '*' in that order; F to J are required too but do not appear
    // in this string.
    EXPECT_EQ(MarqelAds::CrossPromoPackages,
              "http://x/a/com.a.png*http://x/a/com.b.png*http://x/a/com.c.png*http://x/a/com.d.png*http://x/a/com.e.png");
    EXPECT_EQ(MarqelAds::PackageA, "");  // only the cross-promotion block stores the packages
    EXPECT_EQ(ZebAdSdk::AGameUtils::MORE_APPS_DN, "Maker");
    EXPECT_EQ(ZebAdSdk::AGameUtils::FLURRY_ID, "flurry-key");
    EXPECT_EQ(MarqelAds::UR, "http://x/global.xml");
    EXPECT_EQ(MarqelAds::AUR, "http://x/account.xml");
    // The record holds no order strings, so these rows come from the built-in order of each
    // placement.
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
    // A value counts as true if it contains a 't' or 'T' at any position, so "not" is true,
    // whereas "1" and "yes" are false.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"True", true}, {"t", true}, {"TRUE", true}, {"not", true},
        {"false", false}, {"no", false}, {"0", false}, {"1", false}, {"yes", false}, {"", false},
    };
    bootAs(XML::Local);
    for (const auto& [value, expected] : cases) {
        // The previous read has moved the kind to AGlobal, so without this reset the next document
        // would be read by the account rules.
        Marqellocal::xmltype = XML::Local;
        MarqelAds::temp_parsingxml(documentOf(with(with(requiredAttributes(), "AD_BigBannerSplash", value),
                                                   "FBSplashFill", value)));
        EXPECT_EQ(MarqelAds::AdmobBigBannerSplash, expected) << value;
        EXPECT_EQ(MarqelAds::FBSplashFill, expected) << value;
    }
    Marqellocal::xmltype = XML::Local;
    MarqelAds::temp_parsingxml(documentOf(requiredAttributes()));
    // The last case, the empty value, left this field false. Finding it true again means that
    // absence writes true into it and does not merely leave it alone.
    EXPECT_TRUE(MarqelAds::AdmobBigBannerSplash) << "absent keeps the true default";
    EXPECT_FALSE(MarqelAds::FBSplashFill);
}

TEST_F(DocumentReaderTest, OverrideFlagKeepsItsValueForUnknownWords) {
    struct Case {
        const char* value;
        bool before;
        bool after;
    };
    // A 't' switches the flag on even in "yes!t", "off" and the empty value switch it off, and
    // "xyz" leaves it as it was. For that reason "xyz" is tried from both starting values.
    const Case cases[] = {{"xyz", true, true}, {"xyz", false, false}, {"", true, false},
                          {"off", true, false}, {"on", false, false}, {"yes!t", false, true}};
    bootAs(XML::Local);
    for (const Case& c : cases) {
        Marqellocal::xmltype = XML::Local;
        // Set by hand for each case, because the outcome can depend on the value held before the
        // read.
        MarqelAds::OverrideFlag = c.before;
        MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "OverrideFlag", c.value)));
        EXPECT_EQ(MarqelAds::OverrideFlag, c.after) << '"' << c.value << '"';
    }
    // Only the empty value writes this line, once in six documents; an absent attribute has a
    // message of its own.
    EXPECT_EQ(engine::Log::count("OverrideFlag attribute have no value"), 1);
}

TEST_F(DocumentReaderTest, BackFillMaybeKeepsInGlobalAndClearsInAccount) {
    bootAs(XML::Global);
    // Starts from true, because a kept value and a cleared one look the same when the flag is
    // already false.
    MarqelAds::isBackFilledEnabled = true;
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "BackFillEnabled", "maybe")));
    EXPECT_TRUE(MarqelAds::isBackFilledEnabled);
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "BackFillEnabled", "nope")));
    EXPECT_FALSE(MarqelAds::isBackFilledEnabled);

    Marqellocal::xmltype = XML::AGlobal;
    MarqelAds::isBackFilledEnabled = true;
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "BackFillEnabled", "maybe")));
    // The same word that left the flag alone in a Global document clears it in an account
    // document, which has no "keep" case for it.
    EXPECT_FALSE(MarqelAds::isBackFilledEnabled);
}

TEST_F(DocumentReaderTest, AccountDocumentReadsCrossPromotionOnlyWhenBackFillHasT) {
    bootAs(XML::AGlobal);
    // An account document carries no identifiers: a record of just section B and C is enough.
    Attributes account = {{"BackFillEnabled", "false"}};
    // Adds PackageA to PackageJ with product names com.A to com.J, ten in all, which is the size
    // arlist has to reach below.
    for (char c = 'A'; c <= 'J'; ++c)
        account.emplace_back(std::string("Package") + c, std::string("http://x/p/com.") + c + ".png");
    account.emplace_back("GICONUR_B", "http://x/g/com.b.gif");

    // With "false" the cross-promotion block is skipped as a whole: no package is stored, no icon
    // is listed and its log line is missing.
    MarqelAds::temp_parsingxml(documentOf(account));
    EXPECT_EQ(MarqelAds::PackageA, "");
    EXPECT_TRUE(MarqelAds::arlistgif.empty());
    EXPECT_FALSE(engine::Log::contains("NativeGameLinkPopupList    - - - - -XML AGlobal - - - - - - "));
    EXPECT_EQ(Marqellocal::xmltype, XML::AGlobal) << "no fetch result recorded: the kind stays";
    EXPECT_FALSE(AdIDs::AdmobBannerID.has_value());

    // Stands in for the result of a fetch. With the counter at 2 the finished account document
    // moves the kind to Global and sets both the counter and the initialised flag back, as checked
    // at the end.
    MarqelAds::isadIDS_loadcounter = 2;
    MarqelAds::marqelAdsSdk_initialized = true;
    // with() replaces the value in place, so this document differs from the first one in that
    // single attribute.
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
    // The list names one package per line; the '#' line is a comment and the blanks around
    // com.fullc are ignored, as the full-screen check below relies on.
    writeDataFile("data/installed-packages.txt", "# installed\ncom.b\n  com.fullc  \n");
    bootAs(XML::Global);
    // B is installed and is dropped, C stays, and D has no '.' after its last '/', so it has no
    // product name and is left out as well.
    Attributes doc = with(with(with(requiredAttributes(), "GICONUR_B", "http://x/g/com.b.gif"), "GICONUR_C",
                               "http://x/g/com.c.gif"),
                          "GICONUR_D", "http://x/g/noname");
    doc = with(with(doc, "FullInsterUR_C", "http://x/f/com.fullc.jpg"), "FullInsterUR_D", "http://x/f/com.fulld.jpg");
    // The old entry must be gone after the read: the list is built anew for each document, not
    // appended to.
    MarqelAds::arlistgif = {"stale"};
    MarqelAds::temp_parsingxml(documentOf(doc));

    EXPECT_EQ(MarqelAds::arlistgif, std::vector<std::string>{"http://x/g/com.c.gif"});
    EXPECT_EQ(MarqelAds::arlistfullinster, std::vector<std::string>{"http://x/f/com.fulld.jpg"});
    EXPECT_EQ(MarqelAds::arlist.size(), 9u);  // com.b is installed
    // GUR ends up with the address of PackageJ, the last of the ten.
    EXPECT_EQ(MarqelAds::GUR, "http://x/a/com.j.png");
    // On Android the packages go into arlist and these slots stay null; off Android it is the
    // other way round.
    for (const auto& slot : MarqelAds::arrpackages) EXPECT_FALSE(slot.has_value());
}

TEST_F(DocumentReaderTest, NothingCountsAsInstalledOffAndroid) {
    // The file is the same kind as on Android and names com.b, yet the icon for com.b is kept, so
    // the list has no effect on this platform.
    writeDataFile("data/installed-packages.txt", "com.b\n");
    bootAs(XML::Global, engine::Platform::LinuxPlayer);
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "GICONUR_B", "http://x/g/com.b.gif")));
    EXPECT_EQ(MarqelAds::arlistgif, std::vector<std::string>{"http://x/g/com.b.gif"});
    EXPECT_TRUE(MarqelAds::arlist.empty());
    // Slots follow the letters: PackageA is at index 0 and PackageJ at index 9.
    EXPECT_EQ(MarqelAds::arrpackages[0], "http://x/a/com.a.png");
    EXPECT_EQ(MarqelAds::arrpackages[9], "http://x/a/com.j.png");
}

TEST_F(DocumentReaderTest, PopupListKeepsGapsAndPicksWithTheRandomSource) {
    bootAs(XML::Global);
    // An offset of 2 in a list of three picks the last entry. FixedRandom gives the same answer on
    // each draw, so name and link both come from slot 2, however many draws are made.
    engine::Random::setSource(std::make_unique<stunt::test::FixedRandom>(2));
    // The count fixes the length of both lists. Only name 0 and link 2 are given, so the other
    // slots are null and a name and a link with the same number stay at the same index.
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
    // Slot 2 has a link but no name, so code that shows the picked popup must cope with a null
    // name.
    EXPECT_FALSE(AdIDs::NativeGameName.has_value()) << "the pick may copy a null";
    EXPECT_EQ(AdIDs::LocalNativeURL, "com.racer");
    for (const char* line : {"AdIDs.NativePopupCount = 3", "AdIDs.LocalNativePopupCount = 3",
                             "NativeGameNamePopupList[0] = Racer", "NativeGameLinkPopupList[2] = com.racer",
                             "TTTTTTTTTTTTTTTTTTTT   "})
        EXPECT_TRUE(engine::Log::contains(line)) << line;
    // The line appears once for the local list and once for the global one.
    EXPECT_EQ(engine::Log::count("NativeGameNamePopupList[0] = Racer"), 2);
}

TEST_F(DocumentReaderTest, BadPopupCountStopsReading) {
    for (const char* count : {"abc", "-1", "3x", "3 x", "+-1", "++1", "+", " - 1", "0x3", "", "99999999999", "2147483648"}) {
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

TEST_F(DocumentReaderTest, CountsReadWithASignAndBlanks) {
    // Written into the document as they stand: "&#9;" and "&#10;" give a tab and a newline.
    const std::pair<const char*, int> cases[] = {{"+1", 1}, {" 2", 2}, {"2 ", 2}, {" +3 ", 3}, {"-0", 0}, {"007", 7},
                                                 {"&#9;1&#10;", 1}};
    for (const auto& [count, expected] : cases) {
        bootAs(XML::AGlobal);
        MarqelAds::isadIDS_loadcounter = 2;
        std::string text = documentOf(with(requiredAttributes(), "NativeURL0", "com.racer"));
        text.insert(text.find("<IDs") + 4, std::string(" NativePopupCount=\"") + count + "\"");
        MarqelAds::temp_parsingxml(text);
        EXPECT_EQ(AdIDs::NativePopupCount, expected) << count;
        EXPECT_EQ(MarqelAds::PackageJ, "http://x/a/com.j.png") << count << ": the packages after the count are read";
        EXPECT_EQ(Marqellocal::xmltype, XML::Global) << count;
        engine::Engine::shutdown();
        booted_ = false;
    }
}

TEST_F(DocumentReaderTest, AbsentRequiredAttributeStopsThereAndKeepsTheKind) {
    struct Case {
        const char* absent;
        bool storedAdmobBanner;
    };
    // The second value says whether the banner ID is already stored when reading stops. It is
    // false only when the banner itself is absent; the other attributes are reached later, AUR
    // included.
    const Case cases[] = {{"AdmobBanner", false}, {"FBNativeID", true}, {"ADMobFill", true}, {"PackageC", true},
                          {"AUR", true}};
    for (const Case& c : cases) {
        bootAs(XML::Local);
        // The field is static, so a value from an earlier round has to be cleared before the check
        // below can speak for this one.
        AdIDs::AdmobBannerID.reset();
        try {
            MarqelAds::temp_parsingxml(documentOf(without(requiredAttributes(), c.absent)));
            // Reached only if nothing was thrown; without it an accepted document would slip past
            // the catch block.
            ADD_FAILURE() << c.absent << " absent was accepted";
        } catch (const DocumentError& error) {
            // The message has to name the absent attribute, so a record with several gaps can be
            // corrected one by one.
            EXPECT_NE(std::string(error.what()).find(c.absent), std::string::npos) << error.what();
        }
        EXPECT_EQ(AdIDs::AdmobBannerID.has_value(), c.storedAdmobBanner) << c.absent;
        EXPECT_EQ(Marqellocal::xmltype, XML::Local) << c.absent;
        EXPECT_FALSE(engine::Log::contains("localadscomplete"));
        // The key is written by the step that follows the records, so its absence shows that the
        // error left the function before that step.
        EXPECT_FALSE(engine::Prefs::hasKey("StartAppID")) << "InitializeAllAdNetworks is not reached";
        engine::Engine::shutdown();
        booted_ = false;
    }
}

TEST_F(DocumentReaderTest, FallbackIdIsRequiredWhenItsVariantIsAbsent) {
    bootAs(XML::Local);
    // The general ID is absent and only the _All variant is given. That one is stored, then the
    // _Custom variant needs the fallback and the read fails.
    Attributes doc = with(without(requiredAttributes(), "FBNativeExitID"), "FBNative_Exit_AllID", "exit-all");
    EXPECT_THROW(MarqelAds::temp_parsingxml(documentOf(doc)), DocumentError);
    EXPECT_EQ(AdIDs::FBNativeExitID_All, "exit-all");
    EXPECT_FALSE(AdIDs::FBNativeExitID_Custom.has_value());

    // With both variants present the general ID is no longer needed and simply stays null. The
    // kind needs no reset, because the failed read left it at Local.
    doc = with(doc, "FBNative_Exit_CustomID", "exit-custom");
    MarqelAds::temp_parsingxml(documentOf(doc));
    EXPECT_EQ(AdIDs::FBNativeExitID_Custom, "exit-custom");
    EXPECT_FALSE(AdIDs::FBNativeExitID.has_value());
}

// A record on line 2 whose first attribute is `raw`, written as it stands (no escaping); the
// attribute it names is taken out of the rest unless `twice`.
std::string recordOnLine2(const std::string& raw, bool twice = false) {
    const Attributes rest = twice ? requiredAttributes() : without(requiredAttributes(), raw.substr(0, raw.find('=')));
    return "<config>\n<IDs " + raw + " " + stunt::test::recordXml(rest).substr(5) + "\n</config>";
}

TEST_F(DocumentReaderTest, MalformedDocumentsStopBeforeAnythingWithTheirPlace) {
    struct Case {
        const char* what;
        std::string text;
        std::string says;  // part of the message
    };
    const std::string valid = recordOnLine2("");
    const std::string kDocumentType =
        "the document type declaration (<!DOCTYPE ...>) at line 1, column 1 is not read: remove it";
    const Case cases[] = {
        {"empty", "", "malformed document: line 1, column 1"},
        {"not XML", "not xml", "malformed document: line 1, column 1"},
        {"unclosed root", "<config><IDs AdmobBanner=\"x\"></config>", "malformed document: line 1, column 32"},
        {"two roots", "<a/><b/>", "malformed document: line 1, column 5"},
        {"text after the root", "<a/>trailing", "malformed document: line 1, column 5"},
        {"text before the root", "lead<a/>", "malformed document: line 1, column 5"},
        {"unterminated value", "<config><IDs AdmobBanner=\"x/></config>", "malformed document: line 1, column 30"},
        {"duplicate attribute", recordOnLine2("AdmobBanner=\"first\"", true), "malformed document: line 2, column "},
        {"bare ampersand", recordOnLine2("DN=\"http://x/?a=1&b=2\""), "malformed document: line 2, column 25"},
        {"undeclared entity", recordOnLine2("DN=\"&maker;\""), "malformed document: line 2, column 1"},
        {"entity declared in a DTD", "<!DOCTYPE config [<!ENTITY yes \"true\">]>\n" + recordOnLine2("AD_BigBanner=\"&yes;\""),
         kDocumentType},
        {"external entity", "<!DOCTYPE config [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>\n" +
                                recordOnLine2("DN=\"&x;\""), kDocumentType},
        {"entity expansion blow-up", "<!DOCTYPE c [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                     "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n" + recordOnLine2("DN=\"&c;\""),
         kDocumentType},
        {"space before the declaration", " <?xml version=\"1.0\"?>\n" + valid, "malformed document: line 1, column 2"},
        {"text before the declaration", "x<?xml version=\"1.0\"?>\n" + valid, "malformed document: line 1, column 2"},
        {"declaration inside the root", "<config>\n<?xml version=\"1.0\"?>" + valid.substr(8), "malformed document: line 2, column 1"},
        {"NUL byte", std::string("<config>\n<IDs DN=\"a\0b\"/></config>", 33), "malformed document: line 2, column 11"},
    };
    bootAs(XML::Local);
    MarqelAds::temp_parsingxml(valid);  // the unchanged record reads
    EXPECT_EQ(AdIDs::AdmobBannerID, "banner-1");
    for (const Case& c : cases) {
        Marqellocal::xmltype = XML::Local;
        AdIDs::AdmobBannerID.reset();
        MarqelAds::xmlObj.reset();
        try {
            MarqelAds::temp_parsingxml(c.text);
            ADD_FAILURE() << c.what << " was read";
        } catch (const DocumentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.what << ": " << error.what();
        }
        EXPECT_FALSE(AdIDs::AdmobBannerID.has_value()) << c.what;
        EXPECT_FALSE(MarqelAds::xmlObj) << c.what << ": a failed parse does not replace the document";
        EXPECT_EQ(Marqellocal::xmltype, XML::Local) << c.what;
    }
    EXPECT_EQ(engine::Log::count("localadscomplete"), 1);
}

TEST_F(DocumentReaderTest, TextThatIsNotUtf8IsRefusedWithWhatToDo) {
    struct Case {
        const char* what;
        std::string text;
        std::string says;
    };
    const std::string record = recordOnLine2("");
    const Case cases[] = {
        {"Latin-1 in a value", "<config>\n\n" + recordOnLine2("NativeTitle=\"Nouveau caf\xE9\"").substr(9),
         "not UTF-8 at line 3, column 30 (byte 0xE9) in NativeTitle: save the file as UTF-8"},
        {"after other non-ASCII text", "<config>\n<IDs DN=\"\xC3\xA9t\xE9\"/>\n</config>",
         "not UTF-8 at line 2, column 12 (byte 0xE9) in DN: save the file as UTF-8"},
        {"outside any value", "<config>\xFF\n" + record.substr(9), "not UTF-8 at line 1, column 9 (byte 0xFF): save"},
        {"overlong form", "<config>\n<IDs DN=\"\xC0\xAF\"/>\n</config>", "not UTF-8 at line 2, column 10 (byte 0xC0) in DN"},
        {"surrogate", "<config>\n<IDs DN=\"\xED\xA0\x80\"/>\n</config>", "not UTF-8 at line 2, column 10 (byte 0xED) in DN"},
        {"cut sequence", "<config>\n<IDs DN=\"\xE2\x82\"/>\n</config>", "not UTF-8 at line 2, column 10 (byte 0xE2) in DN"},
        {"UTF-16 with its mark", std::string("\xFF\xFE<\0c\0/\0>\0", 10), "UTF-16 documents are not read: save as UTF-8"},
        {"UTF-16 without a mark", std::string("\0<\0c\0/\0>", 8), "UTF-16 documents are not read: save as UTF-8"},
    };
    bootAs(XML::Local);
    for (const Case& c : cases) {
        Marqellocal::xmltype = XML::Local;
        try {
            MarqelAds::temp_parsingxml(c.text);
            ADD_FAILURE() << c.what << " was read";
        } catch (const DocumentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.what << ": " << error.what();
        }
        EXPECT_FALSE(AdIDs::AdmobBannerID.has_value()) << c.what;
        EXPECT_EQ(Marqellocal::xmltype, XML::Local) << c.what;
    }
}

TEST_F(DocumentReaderTest, AbsentAttributeNamesItsNearMiss) {
    bootAs(XML::Local);
    std::string text = documentOf(without(requiredAttributes(), "BackFillEnabled"));
    text.insert(text.find("<IDs") + 4, "\n backFillEnabled=\"true\"");
    try {
        MarqelAds::temp_parsingxml(text);
        ADD_FAILURE() << "read";
    } catch (const DocumentError& error) {
        EXPECT_STREQ(error.what(), "line 1: IDs record 1: required attribute BackFillEnabled is absent; the record has "
                                   "backFillEnabled on line 2: names are case-sensitive");
    }
}

TEST_F(DocumentReaderTest, MalformedLocalDocumentIsLoggedWithItsPlace) {
    bootAs(XML::Local, engine::Platform::LinuxPlayer);
    const std::string path = writeDataFile(
        "UserDetails.xml", ZebAdSdk::StringCipher::Encrypt(recordOnLine2("DN=\"a&b\""), ZebAdSdk::AGameUtils::Cipher_Passwords));
    ZebAdSdk::LocalConfigReader::readDirectly(path);
    EXPECT_TRUE(engine::Log::contains(
        "Local configuration document not read: malformed document: line 2, column 13: not well-formed (invalid token)"));
    EXPECT_TRUE(engine::Log::contains("Ads Not Initialized"));
    EXPECT_FALSE(AdIDs::AdmobBannerID.has_value());
}

TEST_F(DocumentReaderTest, WellFormedVariantsReadAsTheyAlwaysDid) {
    struct Case {
        const char* what;
        std::string text;
        const char* dn;  // the stored MORE_APPS_DN
    };
    const auto withDn = [](const std::string& prolog, const std::string& dn) {
        return prolog + recordOnLine2("DN=" + dn);
    };
    const Case cases[] = {
        {"byte order mark and declaration", withDn("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", "\"M\""), "M"},
        {"comments and instructions", withDn("<!-- c --><?app x?>\n", "\"M\""), "M"},
        {"predefined entities and references", withDn("", "\"a&amp;b &lt;&#62; &#x41;&quot;\""), "a&b <> A\""},
        {"single quotes", withDn("", "'it\"s'"), "it\"s"},
        {"line breaks in a value", withDn("", "\"a\r\nb\tc\""), "a b c"},
        {"non-ASCII text", withDn("", "\"Cr\xC3\xA9" "ateur\""), "Cr\xC3\xA9" "ateur"},
        {"three- and four-byte characters", withDn("", "\"\xE2\x82\xAC \xF0\x9F\x8F\x8E \xEF\xBF\xBD\""),
         "\xE2\x82\xAC \xF0\x9F\x8F\x8E \xEF\xBF\xBD"},
    };
    bootAs(XML::Local);
    for (const Case& c : cases) {
        Marqellocal::xmltype = XML::Local;
        MarqelAds::temp_parsingxml(c.text);
        EXPECT_EQ(ZebAdSdk::AGameUtils::MORE_APPS_DN, c.dn) << c.what;
        EXPECT_EQ(Marqellocal::xmltype, XML::AGlobal) << c.what;
    }
}

TEST_F(DocumentReaderTest, ProblemsNameTheirLines) {
    bootAs(XML::Global);
    Attributes doc = with(without(requiredAttributes(), "FBBannerID"), "NativePopupCount", "x");
    std::string text = documentOf(doc);
    text.insert(text.find(" NativePopupCount"), "\n\n");  // the count on line 3, the record on line 1
    try {
        MarqelAds::temp_parsingxml(text);
        ADD_FAILURE() << "read";
    } catch (const DocumentError& error) {
        EXPECT_EQ(error.line(), 1);
        EXPECT_STREQ(error.what(), "line 1: IDs record 1: required attribute FBBannerID is absent");
    }
    Marqellocal::xmltype = XML::Global;
    const auto problems = ZebAdSdk::document_reader::surveyDocument(text).problems;
    ASSERT_EQ(problems.size(), 2u);  // the banner, then the count (read for both popup lists, listed once)
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_EQ(problems[0].field, "FBBannerID");
    EXPECT_EQ(problems[1], (ZebAdSdk::document_reader::DocumentProblem{
                               3, 2, "NativePopupCount", "IDs record 1: NativePopupCount \"x\" is not a decimal 32-bit integer"}));
}

TEST_F(DocumentReaderTest, PopupListsFollowTheEntriesNotTheCount) {
    // 5000 entries: read whole, and the packages after them too.
    bootAs(XML::Global);
    Attributes doc = with(requiredAttributes(), "NativePopupCount", "5000");
    for (int i = 0; i < 5000; ++i) {
        doc.emplace_back("NativeGameName" + std::to_string(i), "Game " + std::to_string(i));
        doc.emplace_back("NativeURL" + std::to_string(i), "com.game" + std::to_string(i));
    }
    doc = with(doc, "GICONUR", "http://x/g/com.z.gif");
    MarqelAds::temp_parsingxml(documentOf(doc));
    EXPECT_EQ(AdIDs::NativePopupCount, 5000);
    ASSERT_TRUE(MarqelAds::NativeGameLinkPopupList.has_value());
    EXPECT_EQ(MarqelAds::NativeGameLinkPopupList->size(), 5000u);
    EXPECT_EQ((*MarqelAds::NativeGameNamePopupList)[4999], "Game 4999");
    EXPECT_EQ(MarqelAds::arlistgif, std::vector<std::string>{"http://x/g/com.z.gif"});

    // The largest count with three entries: the lists end at the last entry; picks past it find nothing.
    engine::Random::setSource(std::make_unique<stunt::test::FixedRandom>(1000));
    Attributes big = with(with(with(with(requiredAttributes(), "NativePopupCount", "2147483647"), "NativeGameName0", "A"),
                               "NativeURL2", "com.c"),
                          "NativeURL01", "not an index");
    MarqelAds::temp_parsingxml(documentOf(big));
    EXPECT_EQ(AdIDs::NativePopupCount, 2147483647);
    EXPECT_EQ(*MarqelAds::NativeGameNamePopupList, (std::vector<ZebAdSdk::NString>{"A", std::nullopt, std::nullopt}));
    EXPECT_EQ(*MarqelAds::NativeGameLinkPopupList, (std::vector<ZebAdSdk::NString>{std::nullopt, std::nullopt, "com.c"}));
    EXPECT_FALSE(AdIDs::NativeURL.has_value());
    EXPECT_EQ(Marqellocal::xmltype, XML::Global);
    EXPECT_TRUE(engine::Log::contains("Globalxml type complete"));

    // An entry far past what the record holds would size the lists by itself: reading stops there.
    AdIDs::AdDelayValue = "before";
    EXPECT_THROW(MarqelAds::temp_parsingxml(documentOf(with(with(big, "NativeURL2000000000", "com.far"), "adDelay", "5"))),
                 DocumentError);
    EXPECT_EQ(AdIDs::AdDelayValue, "before");
}

// The kind moves on after each record, not after the whole document, so the first record is read
// as Local and the second by the account rules.
TEST_F(DocumentReaderTest, SecondRecordOfALocalDocumentIsReadAsAccount) {
    bootAs(XML::Local);
    Attributes second = with(requiredAttributes(), "AdmobBanner", "second-banner");
    // The second record keeps BackFillEnabled "true" from the required set; without a 't' there
    // its icon would not be read either.
    second = with(with(second, "GICONUR", "http://x/g/com.z.gif"), "DN", "Other");
    MarqelAds::temp_parsingxml(documentOf(std::vector<Attributes>{requiredAttributes(), second}));

    EXPECT_EQ(AdIDs::AdmobBannerID, "banner-1") << "section A is not read for an account record";
    EXPECT_EQ(ZebAdSdk::AGameUtils::MORE_APPS_DN, "Maker") << "nor section D";
    EXPECT_EQ(MarqelAds::arlistgif, std::vector<std::string>{"http://x/g/com.z.gif"}) << "section C is";
    // The second record does not move the kind further, since no fetch result was recorded.
    EXPECT_EQ(Marqellocal::xmltype, XML::AGlobal);
    EXPECT_TRUE(engine::Log::contains("]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]"));
}

TEST_F(DocumentReaderTest, OnlyIdsChildrenOfTheRootAreRecords) {
    bootAs(XML::Local);
    // The first element has the wrong name, and the complete record is a grandchild of the root,
    // so neither is read.
    const std::string text = "<config><Other AdmobBanner=\"no\"/><group>" + stunt::test::recordXml(requiredAttributes()) +
                             "</group><!-- c --></config>";
    MarqelAds::temp_parsingxml(text);
    EXPECT_FALSE(AdIDs::AdmobBannerID.has_value());
    EXPECT_EQ(Marqellocal::xmltype, XML::Local) << "no record, no advance";
    // The default "unset" separates a key that was written with empty text from one that was not
    // written at all.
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

    // The same keys take effect once the kind is Global, so it was the kind that held them back
    // and not their spelling.
    Marqellocal::xmltype = XML::Global;
    MarqelAds::temp_parsingxml(documentOf(with(doc, "adDelay", " 7 ")));
    EXPECT_TRUE(MarqelAds::NativeLocalFlag);
    EXPECT_TRUE(MarqelAds::AD_NativePopupFlag);
    // The blanks stay because the delay is stored as text, unlike the popup count, where " 3" is
    // an error.
    EXPECT_EQ(AdIDs::AdDelayValue, " 7 ") << "text is stored as written";
}

TEST_F(DocumentReaderTest, CompletionLogsTheAdEventWithFacebookOnlyWhenInitialised) {
    bootAs(XML::Local);
    MarqelAds::temp_parsingxml(documentOf(requiredAttributes()));
    // Placed between the reads so that the first completion runs without Facebook and the later
    // ones with it.
    platform::FacebookSdk::init();
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "AdmobBanner", "b2")));  // now AGlobal, counter 0
    // The account read with counter 0 did not advance the kind, so Global has to be chosen by
    // hand.
    Marqellocal::xmltype = XML::Global;
    MarqelAds::temp_parsingxml(documentOf(requiredAttributes()));

    // Keeps only the two event calls, in recorded order, written as service and name; other
    // recorded calls would blur the comparison.
    std::vector<std::string> calls;
    for (const auto& e : platform::AnalyticsRecorder::events())
        if (e.call == "logAppEvent" || e.call == "logEvent") calls.push_back(e.service + ":" + e.name);
    // The first document reports to Flurry alone and the Global one to Facebook, then Flurry. The
    // account document in between adds no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"Flurry:InGame XML Available", "Facebook:OnlineGame XML Available",
                                               "Flurry:OnlineGame XML Available"}));
    EXPECT_TRUE(engine::Log::contains("Globalxml type complete"));
}

TEST_F(DocumentReaderTest, OrderStringWithAnEmptyPieceGivesAnEmptyName) {
    bootAs(XML::Local);
    // BannerAdOrder replaces the built-in order of placement 3, whose four names give way to these
    // three pieces.
    MarqelAds::temp_parsingxml(documentOf(with(requiredAttributes(), "BannerAdOrder", "admob,,fb")));
    EXPECT_EQ(namesAt(3), (std::vector<std::string>{"admob", "", "fb"}));
    // The empty piece counts as a row, so placement 3 adds three rows to the total of 39 over nine
    // placements.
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

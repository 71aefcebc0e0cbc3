/*
 * Checks the ad configuration store and the helpers that fill or read it: the defaults and their
 * reset, the table that maps document attributes to store fields, the network order rows, and the
 * parsing of names, ids and store addresses. Nearly everything under test is static state shared
 * by the whole process, and several tests write to it and count on starting from the defaults. The
 * first tests walk the field and attribute tables, so a new entry there is checked without a test
 * of its own. Tests that read the log or the player settings use the engine fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/application.h"
#include "engine/io/log.h"
#include "engine/io/player_settings.h"
#include "sdk/a_game_utils.h"
#include "sdk/ad_ids.h"
#include "sdk/config_store.h"
#include "sdk/document_attributes.h"
#include "sdk/marqel_ads.h"
#include "sdk/utils_zeb_sdk.h"
#include "tests/support/engine_fixture.h"

namespace {

using ZebAdSdk::AdIDs;
using ZebAdSdk::ConfigStore;
using ZebAdSdk::MarqelAds;

int rowsOf(int placement) {
    int n = 0;
    // Rows of different placements share one flat list, so the count has to filter by mp_id.
    for (const auto& row : MarqelAds::ni.idnetowrk.adnetwork) n += row.mp_id == placement ? 1 : 0;
    return n;
}

TEST(ConfigStoreDefaults, SwitchesIdsAndListsBeforeAnyDocument) {
    EXPECT_TRUE(MarqelAds::AdmobBigBannerSplash);
    EXPECT_TRUE(MarqelAds::AdmobBigBannerLoading);
    EXPECT_TRUE(MarqelAds::AdmobBigBannerPanel);
    for (bool flag : {MarqelAds::AdmobBigBanner, MarqelAds::Ad_RoundRobin, MarqelAds::AdmobFill,
                      MarqelAds::FBDelayFill, MarqelAds::FBBtnInteractableFill, MarqelAds::isBackFilledEnabled,
                      MarqelAds::OverrideFlag, MarqelAds::NativeLocalFlag, MarqelAds::AD_DisableStartApp})
        EXPECT_FALSE(flag);
    EXPECT_EQ(AdIDs::AdDelayValue, "1");
    // Unset and empty are different states: these ids start without a value, while UR below starts
    // as an empty string.
    EXPECT_FALSE(AdIDs::AdmobBannerID.has_value());
    EXPECT_FALSE(AdIDs::FBNativeID_All.has_value());
    EXPECT_FALSE(AdIDs::NativeTitle.has_value());
    EXPECT_EQ(MarqelAds::arrpackages.size(), 10u);
    for (const auto& slot : MarqelAds::arrpackages) EXPECT_FALSE(slot.has_value());
    EXPECT_FALSE(MarqelAds::NativeGameNamePopupList.has_value());
    EXPECT_FALSE(MarqelAds::xmlObj);
    EXPECT_EQ(MarqelAds::UR, "");
    EXPECT_EQ(MarqelAds::Current_ScreenOrientation, 1);
    EXPECT_TRUE(MarqelAds::ni.idnetowrk.adnetwork.empty());
}

// A value unlike `v`, whatever its type, so that a reset has something to undo.
void change(bool& v) { v = !v; }
// The std::visit below calls change for each pointer type a store field can have, so a new field
// type needs an overload here before the test compiles.
void change(int& v) { v += 7; }
void change(std::string& v) { v += "changed"; }
// An unset value becomes "changed" and a set one gets it appended, so the result differs from the
// old value in both cases.
void change(ZebAdSdk::NString& v) { v = v.value_or("") + "changed"; }
void change(std::vector<std::string>& v) { v.push_back("changed"); }
// The array cannot grow, so its slots are overwritten instead.
void change(ZebAdSdk::PackageSlots& v) { v.fill("changed"); }
void change(ZebAdSdk::NStringList& v) { v = std::vector<ZebAdSdk::NString>{"changed"}; }

TEST(ConfigStoreDefaults, EveryTableFieldStartsAtItsDefaultAndTheResetBringsItBack) {
    const auto name = [](const ZebAdSdk::StoreField& f) { return std::string(f.owner) + "." + f.name; };
    for (const auto& f : ConfigStore::fields()) EXPECT_TRUE(f.atDefault()) << name(f);

    for (const auto& f : ConfigStore::fields()) std::visit([](auto* value) { change(*value); }, f.field);
    // The order rows and the parsed document are not reached by the loop over the fields, so they
    // are filled by hand here and checked by hand after the reset.
    MarqelAds::setdata_orderstring(1, "fb,admob");
    MarqelAds::xmlObj = std::make_shared<pugi::xml_document>();
    // Proves that each field really moved away from its default; otherwise the check after the
    // reset could pass with nothing having been reset.
    for (const auto& f : ConfigStore::fields()) EXPECT_FALSE(f.atDefault()) << name(f);

    ConfigStore::resetToDefaults();
    for (const auto& f : ConfigStore::fields()) EXPECT_TRUE(f.atDefault()) << name(f);
    EXPECT_FALSE(MarqelAds::xmlObj);
    EXPECT_TRUE(MarqelAds::ni.idnetowrk.adnetwork.empty());
}

// Each row of the reader's table has a target of the type its rule writes (or the read throws
// bad_variant_access), writes a store field carried by every kind of document that reads the row,
// and the orders cover the placements once each.
TEST(DocumentAttributeTable, RowsAgreeWithTheirRulesAndTheStore) {
    using ZebAdSdk::document_reader::Read;
    // Two targets match when they hold the same pointer type and the same address, so this finds
    // the very variable the row writes, not one with an equal value.
    const auto storeField = [](const ZebAdSdk::StoreRef& target) -> const ZebAdSdk::StoreField* {
        for (const auto& f : ConfigStore::fields())
            if (f.field == target) return &f;
        return nullptr;
    };
    std::vector<int> placements;
    for (const auto& row : ZebAdSdk::document_reader::documentAttributes()) {
        // Rows without a name are identified by their about text in a failure message.
        SCOPED_TRACE(row.name[0] ? row.name : row.about);
        const bool hasName = row.name[0] != '\0';
        // A name is missing exactly for the two kinds of note and the popup list; a row of another
        // kind without a name fails here.
        EXPECT_EQ(hasName, row.read != Read::Note && row.read != Read::FlagNote && row.read != Read::PopupList);
        const auto& t = row.target;
        // Cases that end in break go on to the store check below the switch, while those that end
        // in continue skip it because they write no store field through their target.
        switch (row.read) {
            case Read::Text:
            case Read::TextOrNote:
            case Read::Required:
            case Read::RequiredId:
            case Read::Address:
            case Read::OrAttribute:
            case Read::Joined:
                EXPECT_TRUE(std::holds_alternative<std::string*>(t) || std::holds_alternative<ZebAdSdk::NString*>(t));
                break;
            case Read::IfPresent: EXPECT_TRUE(std::holds_alternative<ZebAdSdk::NString*>(t)); break;
            case Read::Flag:
                // The default of a flag is kept as text, so any spelling other than these two is
                // refused. The fall-through then applies the bool target check as well.
                EXPECT_TRUE(std::string_view(row.whenAbsent) == "true" || std::string_view(row.whenAbsent) == "false");
                [[fallthrough]];
            case Read::RequiredFlag:
            case Read::OverrideRule:
            case Read::BackFillRule: EXPECT_TRUE(std::holds_alternative<bool*>(t)); break;
            case Read::FlagNote: EXPECT_TRUE(std::holds_alternative<bool*>(t)); continue;  // logs it, writes nothing
            case Read::Pacing: EXPECT_TRUE(std::holds_alternative<int*>(t)); break;
            case Read::Filtered: EXPECT_TRUE(std::holds_alternative<std::vector<std::string>*>(t)); break;
            case Read::PromotedApp:
                EXPECT_TRUE(std::holds_alternative<std::string*>(t));
                // The placement is used as a slot number, and with ten slots the highest one
                // allowed is 9.
                EXPECT_LT(row.placement, static_cast<int>(MarqelAds::arrpackages.size()));
                break;
            case Read::PopupList: EXPECT_TRUE(std::holds_alternative<ZebAdSdk::NStringList*>(t)); break;
            // An order row has no target variable: its placement is collected for the final check,
            // and it shares the null-pointer check with plain notes.
            case Read::Order: placements.push_back(row.placement); [[fallthrough]];
            case Read::Note: EXPECT_EQ(std::get<bool*>(t), nullptr); continue;
        }
        const ZebAdSdk::StoreField* field = storeField(t);
        // ASSERT rather than EXPECT, because field is dereferenced below.
        ASSERT_NE(field, nullptr) << "the row writes no field of the store";
        const unsigned reading = ZebAdSdk::document_reader::documentsReading(row);
        EXPECT_NE(reading, 0u);
        // Both values are bit sets of document kinds, and the field must cover all the kinds that
        // read the row. With reading 011, documents 111 passes, but 001 fails because one bit is
        // lost.
        EXPECT_EQ(field->documents & reading, reading) << field->name;
    }
    // Comparing the whole list checks the sequence too: a missing, repeated or swapped placement
    // fails.
    EXPECT_EQ(placements, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(OrderTable, RebuildingOnePlacementKeepsTheOthersInPlace) {
    MarqelAds::setdata_orderstring(2, "fb,unityad");
    MarqelAds::setdata_orderstring(3, "admob,fb,applovin,unity");
    MarqelAds::setdata_orderstring(4, "admob");
    // The second call for placement 3 removes its four rows and appends two new ones. What was 2,
    // 2, 3, 3, 3, 3, 4 becomes 2, 2, 4, 3, 3, with the order numbers of the new rows counted from
    // 0 again.
    MarqelAds::setdata_orderstring(3, "admob,fb");

    const auto& rows = MarqelAds::ni.idnetowrk.adnetwork;
    // The count includes every row in the table, so the table must be empty when the test starts.
    // ASSERT stops the test before the indexing below can run past the end.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rowsOf(3), 2);
    EXPECT_EQ(rows[0].mp_id, 2);
    EXPECT_EQ(rows[1].mp_id, 2);
    EXPECT_EQ(rows[2].mp_id, 4);
    EXPECT_EQ(rows[3].network_adname, "admob");
    EXPECT_EQ(rows[3].netowrk_adorder, 0);
    EXPECT_EQ(rows[4].network_adname, "fb");
    EXPECT_EQ(rows[4].netowrk_adorder, 1);
}

TEST(OrderTable, PiecesAreNotTrimmedAndEmptyOnesCount) {
    MarqelAds::setdata_orderstring(3, "admob,,fb");
    MarqelAds::setdata_orderstring(5, "");
    MarqelAds::setdata_orderstring(6, " fb,admob ");
    const auto& rows = MarqelAds::ni.idnetowrk.adnetwork;
    // Three pieces from the first call, one from the second and two from the third make six rows.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1].network_adname, "");
    EXPECT_EQ(rows[1].netowrk_adorder, 1);
    EXPECT_EQ(rows[2].network_adname, "fb");
    // The empty piece before it took number 1, so "fb" gets 2 rather than moving up.
    EXPECT_EQ(rows[2].netowrk_adorder, 2);
    EXPECT_EQ(rows[3].network_adname, "");  // one empty piece for an empty string
    EXPECT_EQ(rows[4].network_adname, " fb");
    EXPECT_EQ(rows[5].network_adname, "admob ");
}

TEST(ProductName, LastSegmentWithoutItsExtension) {
    struct Case {
        ZebAdSdk::NString address;
        ZebAdSdk::NString expected;
    };
    // The name runs from after the last '/' to the last '.', so "com.example.game.png" loses just
    // ".png". Both marks are needed and the '.' must come after the '/', or the result has no
    // value. In "/.png" both are there with nothing between them, which gives an empty name
    // instead.
    const Case cases[] = {
        {"http://host/icons/com.example.game.png", "com.example.game"},
        {"http://host/icons/game.gif", "game"},
        {"http://host.com/icons/noextension", std::nullopt},  // '.' only before the last '/'
        {"com.example.game.png", std::nullopt},               // no '/'
        {"http://host/icons/", std::nullopt},
        {"/", std::nullopt},
        {"http://host/icons/.png", ""},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MarqelAds::GetProductName(c.address), c.expected) << c.address.value_or("null");
}

TEST(SafePackageFileName, OnlyPlainFileNamesPass) {
    EXPECT_TRUE(MarqelAds::isSafePackageFileName("com.example.game"));
    EXPECT_TRUE(MarqelAds::isSafePackageFileName("game-1_b"));
    // Two dots in a row are refused even inside a name, as in "a..b", along with both kinds of
    // slash and control characters, including 0x7f.
    for (const char* bad : {"", "..", "a/b", "a\\b", "../x", "a..b", "a\nb", "a\tb", "a\x7f"})
        EXPECT_FALSE(MarqelAds::isSafePackageFileName(std::string(bad))) << bad;
    // The length is given so that the NUL stays in the string; without it the value would be just
    // "a".
    EXPECT_FALSE(MarqelAds::isSafePackageFileName(std::string("a\0b", 3)));
    EXPECT_FALSE(MarqelAds::isSafePackageFileName(std::nullopt));
}

class DecryptIdTest : public stunt::test::EngineTest {};

TEST_F(DecryptIdTest, SwapsPairsBetweenTheKeptEnds) {
    // The first character stays and the rest is swapped in pairs: "abcdef" is a, bc, de, f and
    // becomes a, cb, ed, f. With an odd length the pairs use up everything, so in "abcdefg" the
    // last two characters trade places too.
    const std::pair<const char*, const char*> cases[] = {
        {"abcdef", "acbedf"}, {"abcdefg", "acbedgf"}, {"abcde", "acbed"}, {"abcdefgh", "acbedgfh"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(MarqelAds::decryptID(in), out) << in;
        // Swapping twice restores the original, so the same function also produces the encoded
        // form.
        EXPECT_EQ(MarqelAds::decryptID(out), in) << "the swap undoes itself: " << out;
    }
    EXPECT_FALSE(engine::Log::contains("Unable to Decrypt ID. Please verify the Encrypted IDs."));
}

TEST_F(DecryptIdTest, ShortValuesGiveEmptyAndLogOnlyInDebugMode) {
    // Four characters are still too few; the shortest value decoded in the test above has five.
    EXPECT_EQ(MarqelAds::decryptID("abcd"), "");
    EXPECT_EQ(MarqelAds::decryptID(""), "");
    // Checked before debug mode is turned on, so the two calls above must have stayed silent. The
    // later count of 1 then belongs to the third call alone.
    EXPECT_EQ(engine::Log::count("Unable to Decrypt ID. Please verify the Encrypted IDs."), 0);
    ZebAdSdk::UtilsZebSdk::isDebugOn = true;
    EXPECT_EQ(MarqelAds::decryptID("abc"), "");
    EXPECT_EQ(engine::Log::count("Unable to Decrypt ID. Please verify the Encrypted IDs."), 1);
}

class BuildSettingsTest : public stunt::test::EngineTest {};

TEST_F(BuildSettingsTest, PassPhraseAndPackageComeFromThePlayerSettings) {
    engine::EngineConfig config;
    config.settings = {{"cipher_pass_phrase", "FromSettings1234"}, {"package_identifier", "com.maker.stunt"}};
    boot(config);
    // Booting with the settings does not fill the pass phrase; it stays empty until
    // loadBuildSettings is called.
    EXPECT_EQ(ZebAdSdk::AGameUtils::Cipher_Passwords, "");
    ZebAdSdk::AGameUtils::loadBuildSettings();
    EXPECT_EQ(ZebAdSdk::AGameUtils::Cipher_Passwords, "FromSettings1234");
    EXPECT_EQ(ZebAdSdk::AGameUtils::PACKAGE_NAME, "com.maker.stunt");
}

TEST_F(BuildSettingsTest, ShippedPassPhraseWhenTheSettingIsMissing) {
    boot();
    // The settings are cleared after the boot, so loadBuildSettings finds no pass phrase and has
    // to fall back to the built-in one.
    engine::PlayerSettings::clear();
    ZebAdSdk::AGameUtils::loadBuildSettings();
    EXPECT_EQ(ZebAdSdk::AGameUtils::Cipher_Passwords.size(), 16u);
    EXPECT_EQ(ZebAdSdk::AGameUtils::Cipher_Passwords.rfind("Hobren", 0), 0u);
}

}  // namespace

// Package ids and the developer name come from remote documents: whatever they hold stays one
// query value of the store's address.
TEST_F(BuildSettingsTest, StoreAddressesEncodeTheirValues) {
    boot();
    struct Case {
        std::string id;
        std::string encoded;
    };
    // Letters, digits and . _ - ~ pass unchanged, and other bytes become % and two hex digits.
    // Encoding works byte by byte, so the two UTF-8 bytes of the accented letter give %C3%A9, and
    // a literal % becomes %25 so that it cannot be read as an escape.
    const Case cases[] = {
        {"com.maker.racer_2-x~", "com.maker.racer_2-x~"},
        {"com.maker&id=evil", "com.maker%26id%3Devil"},
        {"a b#c/d?e", "a%20b%23c%2Fd%3Fe"},
        {"caf\xC3\xA9%", "caf%C3%A9%25"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ZebAdSdk::AGameUtils::storeDetailsAddress(c.id), "market://details?id=" + c.encoded);
        EXPECT_EQ(ZebAdSdk::AGameUtils::storeWebDetailsAddress(c.id),
                  "https://store.example.com/apps/details?id=" + c.encoded);
    }
    ZebAdSdk::AGameUtils::MORE_APPS_DN = "Maker & Sons";
    ZebAdSdk::AGameUtils::moreAppsLink();
    // Calling back() on an empty list is undefined, so the test stops here if no address was
    // opened.
    ASSERT_FALSE(engine::Application::openedURLs().empty());
    // The developer name alone is encoded; the "pub:" in front of it keeps its colon.
    EXPECT_EQ(engine::Application::openedURLs().back(), "market://search?q=pub:Maker%20%26%20Sons");
    // The name is static and would otherwise carry over into whatever runs next in this process.
    ZebAdSdk::AGameUtils::MORE_APPS_DN.clear();
}

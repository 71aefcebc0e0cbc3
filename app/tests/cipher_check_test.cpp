// The check command on real files: plain and encrypted documents, the report's lines, the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/cipher_check.h"
#include "app/cipher_check_store.h"
#include "engine/io/player_settings.h"
#include "sdk/a_game_utils.h"
#include "sdk/config_store.h"
#include "sdk/document_attributes.h"
#include "sdk/marqel_ads.h"
#include "sdk/string_cipher.h"
#include "sdk/tests/document_fixture.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using stunt::test::Attributes;
using stunt::test::requiredAttributes;
using stunt::test::with;
using stunt::test::without;

// This is a function and not a constant because the phrase is only there once SetUp has loaded the
// build settings. The tests call it to encrypt their documents, while check hands the function
// itself to runCheck.
std::string passPhrase() { return ZebAdSdk::AGameUtils::Cipher_Passwords; }

// One attribute a line, so that every finding has a line of its own: the record opens on line 2
// and attribute i (0-based) stands on line 3 + i.
std::string documentText(const Attributes& attributes) {
    std::string xml = "<config>\n<IDs\n";
    // The indent of two spaces is part of the contract too: it puts each name in column 3, which
    // the JSON test expects. Values are escaped here, so a test that needs a raw byte or a
    // character reference in a value has to put it into the finished text.
    for (const auto& [name, value] : attributes) xml += "  " + name + "=\"" + stunt::test::escapeXml(value) + "\"\n";
    return xml + "/>\n</config>\n";
}

int lineOf(const Attributes& attributes, const std::string& name) {
    for (std::size_t i = 0; i < attributes.size(); ++i)
        if (attributes[i].first == name) return 3 + static_cast<int>(i);
    return 0;
}

// Each test gets its own temporary folder, made before its body and removed after it. The path by
// which a test works is write, then check, then a search in out_ or err_.
class CipherCheckTest : public ::testing::Test {
protected:
    // The order matters: the settings file is loaded before loadBuildSettings takes the values
    // over. A failed load is fatal and keeps the test body from running, since nothing encrypted
    // could then be read. TearDown still runs in that case, which is why the folder is made first.
    void SetUp() override {
        dir_ = stunt::test::makeTempDir("cipher-check");
        // The pass phrase the build encrypted the shipped documents with.
        ASSERT_TRUE(engine::PlayerSettings::loadFile(STUNT_BUILT_ASSETS "/player-settings.ini"));
        ZebAdSdk::AGameUtils::loadBuildSettings();
    }
    void TearDown() override { stunt::test::removeTree(dir_); }

    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // complete when the path is returned. Binary mode keeps the bytes as given, which the Latin-1
    // and UTF-16 cases need. A file of the same name is replaced, and the loops below count on
    // that.
    std::string write(const std::string& name, const std::string& content) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Runs the command in this process and keeps both streams in out_ and err_. Each call
    // overwrites them, so a test must look at one run's output before it starts the next.
    int check(const std::string& file, std::map<std::string, std::string> options = {}) {
        std::ostringstream out, err;
        const int status = runCheck(file, options, passPhrase, out, err);
        out_ = out.str();
        err_ = err.str();
        return status;
    }

    std::string dir_;
    std::string out_, err_;
};

TEST_F(CipherCheckTest, ReportsEveryKindOfProblemWithItsLine) {
    // Leaving out this required attribute makes reading stop in the middle of the record. The
    // other edits each plant one or two findings, and these must be reported even for attributes
    // that stand after the stop.
    Attributes doc = without(requiredAttributes(), "FBBannerID");
    doc = with(doc, "SelectionAdOrder", "fb,admbo");
    doc = with(doc, "GpAdOrder", "admob, fb");
    doc = with(doc, "ExitAdOrder", "fb,,unityad");
    doc = with(doc, "BannerAdOrder", "admob,vungle");
    doc = with(doc, "AD_BigBannerSplash", "yes");
    doc = with(doc, "FBSplashFill", "maybe");
    doc = with(doc, "OverrideFlag", "xyz");
    doc = with(doc, "LeadboltAppTrackerID", "abc");
    doc = with(doc, "GICONUR_A", "ftp://x/g/com.a.gif");
    doc = with(doc, "FullInsterUR_B", "http://x/f/noname");
    doc = with(doc, "UR", "x/global.xml");
    // Only entry 0 gets a name and an address below, so of 5000 announced entries 4999 lack each
    // of them. NativeURL7000 lies beyond the count and NativeURL01 has a leading zero, so neither
    // of them fills an entry.
    doc = with(doc, "NativePopupCount", "5000");
    doc = with(doc, "NativeGameName0", "Racer");
    doc = with(doc, "NativeURL0", "com.racer");
    doc = with(doc, "NativeURL7000", "com.far");
    doc = with(doc, "NativeURL01", "com.zero");
    const std::string file = write("global.xml", documentText(doc));

    EXPECT_EQ(check(file), kCheckProblems);
    EXPECT_NE(out_.find("Document " + file + ": plain, read as a global document (its file name says so) on android"),
              std::string::npos)
        << out_;
    EXPECT_NE(out_.find("Reading: stops at line 2\n"), std::string::npos) << out_;

    // Builds the start of a finding for an attribute of this document. Records are counted from 1,
    // so the single record here is record 1.
    const auto at = [&](const std::string& name) { return "  line " + std::to_string(lineOf(doc, name)) + ": IDs record 1: "; };
    // Entries that end in a newline pin the message to its end, and the others leave the rest of
    // the line open. The order of the entries does not matter, as each is searched for on its own.
    const std::vector<std::string> expected = {
        "  line 2: IDs record 1: required attribute FBBannerID is absent; reading stops here: the kind stays global, "
        "StartAppID is not stored, and these keep their earlier values:\n      ",
        at("SelectionAdOrder") + "SelectionAdOrder \"fb,admbo\": piece 2 \"admbo\" is no network name; the main-menu "
                                 "and pause interstitials pass over it\n",
        at("GpAdOrder") + "GpAdOrder \"admob, fb\": piece 2 \" fb\" is no network name; the level-start and level-end "
                          "interstitials pass over it\n",
        at("ExitAdOrder") + "ExitAdOrder \"fb,,unityad\": piece 2 \"\" is no network name",
        at("BannerAdOrder") + "BannerAdOrder \"admob,vungle\": piece 2 \"vungle\" is no network name; the gameplay "
                              "banners pass over it\n",
        at("AD_BigBannerSplash") + "AD_BigBannerSplash \"yes\" looks like true but it reads as false\n",
        at("FBSplashFill") + "FBSplashFill \"maybe\" is neither true nor false: it reads as false\n",
        at("OverrideFlag") + "OverrideFlag \"xyz\" is neither true nor false: it leaves the value an earlier document gave\n",
        at("LeadboltAppTrackerID") + "LeadboltAppTrackerID \"abc\" decrypts to nothing",
        at("GICONUR_A") + "GICONUR_A \"ftp://x/g/com.a.gif\" is not an http or https address\n",
        at("FullInsterUR_B") + "FullInsterUR_B \"http://x/f/noname\" names no package",
        at("UR") + "UR \"x/global.xml\" is not an http or https address\n",
        at("NativePopupCount") + "NativePopupCount 5000 is large",
        at("NativePopupCount") + "NativePopupCount 5000 disagrees with the entries: 4999 without a NativeGameName and "
                                 "4999 without a NativeURL",
        at("NativeURL7000") + "NativeURL7000 is not read: NativePopupCount is 5000\n",
        at("NativeURL01") + "NativeURL01 is not read: its number has a leading zero\n",
    };
    for (const std::string& line : expected) EXPECT_NE(out_.find(line), std::string::npos) << line << "\n---\n" << out_;
    // The total is taken from the list, here 16, so a finding that nobody listed fails the test as
    // well. A new bad value in the document needs its own entry above for each finding it causes.
    EXPECT_NE(out_.find("Problems (" + std::to_string(expected.size()) + "):"), std::string::npos) << out_;

    // What the stop costs: the fields after it, not those before.
    const std::size_t keptAt = out_.find("earlier values:\n") + 16;
    // Cuts out the one line that lists the kept fields; the 16 added above is the length of the
    // text searched for, with its newline. The added comma gives the last name the same ending as
    // the others. Searching for a name with its comma then cannot match a longer name that merely
    // begins the same way.
    const std::string stop = out_.substr(keptAt, out_.find('\n', keptAt) - keptAt) + ",";
    for (const char* kept : {"AdIDs.FBBannerID", "AdIDs.AdmobNative", "MarqelAds.AdmobFill", "MarqelAds.UR",
                             "AGameUtils.MORE_APPS_DN", "network order of placement 1", "MarqelAds.arlistgif"})
        EXPECT_NE(stop.find(kept + std::string(",")), std::string::npos) << kept << " in " << stop;
    // These fields are stored before the reader comes to the absent attribute, so they must not be
    // listed as keeping earlier values. The store listing below confirms it for one of them.
    for (const char* written : {"AdIDs.AdmobBannerID", "AdIDs.FBInterID", "AdIDs.FBAnalyticID"})
        EXPECT_EQ(stop.find(written + std::string(",")), std::string::npos) << written << " in " << stop;
    EXPECT_NE(out_.find("  AdIDs.AdmobBannerID = \"banner-1\"\n"), std::string::npos) << "the store as read is shown";
}

TEST_F(CipherCheckTest, MalformedDocumentIsReportedWithItsPlace) {
    const std::string file = write("UserDetails.xml", "<config>\n<IDs DN=\"a&b\"/>\n</config>");
    EXPECT_EQ(check(file), kCheckProblems);
    EXPECT_NE(out_.find("Reading: stops before anything is stored"), std::string::npos) << out_;
    EXPECT_NE(out_.find("  line 2: malformed document: line 2, column 13: not well-formed (invalid token); the game "
                        "reads nothing of it"),
              std::string::npos)
        << out_;
}

TEST_F(CipherCheckTest, ExitStatusSaysCleanProblemsOrUnusable) {
    const std::string clean = documentText(requiredAttributes());
    const std::string encrypted = ZebAdSdk::StringCipher::Encrypt(clean, passPhrase());
    struct Case {
        const char* what;
        std::string file;
        std::map<std::string, std::string> options;
        int status;
        const char* says;  // on stdout for 0 and 1, on stderr for 2
    };
    // The files are written while this array is built, so all of them exist before the first
    // check, and each needs a name of its own. The kind comes from the option or else from the
    // file name: d.xml gives neither and cannot be used, while account.txt is read without an
    // option.
    const Case cases[] = {
        {"clean plain", write("a.xml", clean), {{"kind", "local"}}, kCheckClean, "plain, read as a local document (as given)"},
        {"clean encrypted", write("RRSCUserDetails.xml", encrypted + "\n"), {}, kCheckClean,
         "encrypted, read as a local document (its file name says so)"},
        {"clean as account", write("account.txt", encrypted), {}, kCheckClean, "Reading: complete; the kind then is global"},
        {"problem", write("b.xml", documentText(with(requiredAttributes(), "GpAdOrder", "fb,admob "))), {{"kind", "global"}},
         kCheckProblems, "Problems (1):"},
        {"missing file", dir_ + "/absent.xml", {{"kind", "local"}}, kCheckUnusable, "check: cannot open"},
        {"unknown kind", write("c.xml", clean), {{"kind", "remote"}}, kCheckUnusable, "--kind must be local, account or global"},
        {"kind not told", write("d.xml", clean), {}, kCheckUnusable, "cannot tell which kind of document"},
        {"bad platform", write("e.xml", clean), {{"kind", "local"}, {"platform", "ios"}}, kCheckUnusable,
         "--platform must be android or linux"},
        {"wrong pass phrase", write("f.xml", ZebAdSdk::StringCipher::Encrypt(clean, "another phrase")), {{"kind", "local"}},
         kCheckUnusable, "cannot decrypt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check(c.file, c.options), c.status) << c.what << "\n" << out_ << err_;
        // The stream is chosen by the expected status, so a message that turns up on the wrong
        // stream fails the case even when the status is right.
        EXPECT_NE((c.status == kCheckUnusable ? err_ : out_).find(c.says), std::string::npos) << c.what << "\n" << out_ << err_;
    }
}

// Files the game reads nothing from, or reads otherwise than they look: each shape once.
TEST_F(CipherCheckTest, FilesTheGameCannotUseAreNamedSo) {
    const std::string clean = documentText(requiredAttributes());
    std::string wrapped;
    const std::string flat = ZebAdSdk::StringCipher::Encrypt(clean, passPhrase());
    // Wraps the cipher text at 76 characters, so every full line takes 77 bytes with its newline.
    // The reader must accept the line breaks, as the wrapped case expects a clean result.
    for (std::size_t i = 0; i < flat.size(); i += 76) wrapped += flat.substr(i, 76) + "\n";
    std::string damaged = wrapped;
    damaged[2 * 77 + 9] = '!';
    const Attributes withTitle = with(requiredAttributes(), "NativeTitle", "Nouveau caf\xC3\xA9!");
    std::string latin1 = documentText(withTitle);
    // Swaps the two-byte UTF-8 letter for its single Latin-1 byte. In UTF-8 the byte 0xE9 must be
    // followed by continuation bytes, and the exclamation mark is none. The column is 27: two
    // spaces, eleven letters of the name, the equals sign and the quote make 15, and eleven
    // characters of text come before the byte.
    latin1.replace(latin1.find("\xC3\xA9!"), 3, "\xE9!");
    const Attributes miscased = with(without(requiredAttributes(), "BackFillEnabled"), "backFillEnabled", "true");
    std::string newline = documentText(with(requiredAttributes(), "DN", "MAKER"));
    // The reference goes in after documentText, which would have escaped its ampersand. A plain
    // line break in an attribute value is turned into a space by XML, but one written as a
    // reference stays a newline. The store listing must then show it as a backslash and an n, on a
    // single line.
    newline.replace(newline.find("MAKER"), 5, "Ma&#10;ker");

    struct Case {
        const char* what;
        std::string name;
        std::string content;
        int status;
        std::string says;  // on stdout for 0 and 1, on stderr for 2
    };
    // The file name is part of each case, since no option is passed and the kind is taken from the
    // name. It also decides whether a plain text is accepted: UserDetails.xml may be plain,
    // RRSCUserDetails.xml may not. The UTF-16 text is given with its length of 10 because it
    // contains zero bytes, at which a plain literal would be cut off.
    const Case cases[] = {
        {"root is the record", "local.xml", "<IDs" + stunt::test::recordXml(requiredAttributes()).substr(4), kCheckProblems,
         "  line 1: the root element is <IDs>, and records are read only among the root's children: the game reads "
         "nothing from it and never fetches the account and global documents\n"},
        {"no record", "global.xml", "<config>\n  <Other/>\n</config>\n", kCheckProblems,
         "  line 1: the document holds no IDs record: the game reads nothing from it\n"},
        {"no record in an account document", "account.xml", "<config/>", kCheckProblems,
         "the game reads nothing from it and never fetches the global document"},
        {"shipped local file left plain", "RRSCUserDetails.xml", clean, kCheckProblems,
         "  file: the file is not encrypted: the game decrypts the shipped local document and cannot read a plain one"},
        {"authored local file, plain until the build encrypts it", "UserDetails.xml", clean, kCheckClean, "Problems: none"},
        {"empty file", "global.xml", "", kCheckUnusable, "global.xml is empty"},
        {"blank file", "global.xml", " \n\n", kCheckUnusable, "global.xml is empty"},
        {"wrapped Base64", "RRSCUserDetails.xml", wrapped, kCheckClean, "Problems: none"},
        {"damaged wrapped Base64", "RRSCUserDetails.xml", damaged, kCheckUnusable,
         "cipher text is not Base64: line 3, column 10: character '!'"},
        {"Latin-1", "global.xml", latin1, kCheckProblems,
         "  line " + std::to_string(lineOf(withTitle, "NativeTitle")) + ": not UTF-8 at line " +
             std::to_string(lineOf(withTitle, "NativeTitle")) + ", column 27 (byte 0xE9) in NativeTitle: save the file "
             "as UTF-8; the game reads nothing of it\n"},
        {"UTF-16", "global.xml", std::string("\xFF\xFE<\0c\0/\0>\0", 10), kCheckProblems,
         "  line 1: UTF-16 documents are not read: save as UTF-8; the game reads nothing of it\n"},
        {"miscased required attribute", "global.xml", documentText(miscased), kCheckProblems,
         "required attribute BackFillEnabled is absent; the record has backFillEnabled on line " +
             std::to_string(lineOf(miscased, "backFillEnabled")) + ": names are case-sensitive"},
        {"miscased optional attribute", "global.xml", documentText(with(requiredAttributes(), "ad_roundRobin", "true")),
         kCheckProblems,
         "  line " + std::to_string(lineOf(with(requiredAttributes(), "ad_roundRobin", "true"), "ad_roundRobin")) +
             ": IDs record 1: ad_roundRobin is not read: names are case-sensitive, and the game reads AD_RoundRobin\n"},
        {"newline in a value", "global.xml", newline, kCheckClean, "  AGameUtils.MORE_APPS_DN = \"Ma\\nker\"\n"},
    };
    for (const Case& c : cases) {
        // Unlike in the test before, each file is written just before its check, because many
        // cases share the name global.xml and would overwrite one another if they were all written
        // first.
        EXPECT_EQ(check(write(c.name, c.content)), c.status) << c.what << "\n" << out_ << err_;
        EXPECT_NE((c.status == kCheckUnusable ? err_ : out_).find(c.says), std::string::npos) << c.what << "\n" << out_ << err_;
        fs::remove(dir_ + "/" + c.name);
    }
}

// A switch is flagged when its reading is not what its value says, and only then.
TEST_F(CipherCheckTest, SwitchesAreFlaggedWhenTheyReadOtherwiseThanTheyLook) {
    struct Case {
        const char* attribute;
        const char* value;
        const char* says;  // "" when nothing is flagged
    };
    // In these rows FBSplashFill reads as true exactly when the value has a t in it, in either
    // case. So "not" reads as true and "yes" as false, and both are flagged, while "no" and "0"
    // read as they look. The other two attributes have a third outcome, in which the earlier value
    // stays, and "no" leads to it for OverrideFlag but not for BackFillEnabled.
    const Case cases[] = {
        {"FBSplashFill", "t", ""},
        {"FBSplashFill", "   true   ", ""},
        {"FBSplashFill", "TRUE", ""},
        {"FBSplashFill", "no", ""},
        {"FBSplashFill", "0", ""},
        {"FBSplashFill", "yes", "FBSplashFill \"yes\" looks like true but it reads as false"},
        {"FBSplashFill", "1", "FBSplashFill \"1\" looks like true but it reads as false"},
        {"FBSplashFill", "not", "FBSplashFill \"not\" is neither true nor false: it reads as true"},
        {"FBSplashFill", "", "FBSplashFill \"\" is neither true nor false: it reads as false"},
        {"OverrideFlag", "f", ""},
        {"OverrideFlag", "no", "OverrideFlag \"no\" looks like false but it leaves the value an earlier document gave"},
        {"BackFillEnabled", "no", ""},
        {"BackFillEnabled", "0", "BackFillEnabled \"0\" looks like false but it leaves the value an earlier document "
                                 "gave, and the cross-promotion lists are not read"},
    };
    for (const Case& c : cases) {
        const int status = check(write("global.xml", documentText(with(requiredAttributes(), c.attribute, c.value))));
        // An empty expectation asks for a clean status, so it rules out findings of every sort and
        // not just one about this switch. That works only as long as the required attributes alone
        // give a clean document.
        if (*c.says == '\0') {
            EXPECT_EQ(status, kCheckClean) << c.attribute << "=\"" << c.value << "\"\n" << out_;
        } else {
            EXPECT_NE(out_.find(c.says), std::string::npos) << c.attribute << "=\"" << c.value << "\"\n" << out_;
        }
    }
}

// A pacing value that is no whole number of 0 or more is read as 0, none, and reading goes on.
TEST_F(CipherCheckTest, PacingValuesAreWholeNumbersOrFlagged) {
    struct Case {
        const char* attribute;
        const char* value;
        const char* stored;  // the store listing's line
        const char* says;    // "" when nothing is flagged
    };
    // The stored line is checked beside the message because the two can differ in meaning: "0" and
    // "-3" both end up as 0, but only the second is flagged. Spaces around a number are allowed,
    // so " 45 " is stored as 45.
    const Case cases[] = {
        {"AD_FullScreenMinGap", "60", "MarqelAds.FullScreenMinGap = 60", ""},
        {"AD_FullScreenMinGap", " 45 ", "MarqelAds.FullScreenMinGap = 45", ""},
        {"AD_FullScreenCap", "0", "MarqelAds.FullScreenCap = 0", ""},
        {"AD_FullScreenMinGap", "1.5", "MarqelAds.FullScreenMinGap = 0",
         "AD_FullScreenMinGap \"1.5\" is not a whole number of 0 or more: the minimum seconds between two full-screen "
         "ads is read as 0, none"},
        {"AD_FullScreenCap", "-3", "MarqelAds.FullScreenCap = 0",
         "AD_FullScreenCap \"-3\" is not a whole number of 0 or more: the cap of full-screen ads per session is read "
         "as 0, none"},
        {"AD_LevelStartGapAfterEnd", "20s", "MarqelAds.LevelStartGapAfterEnd = 0",
         "AD_LevelStartGapAfterEnd \"20s\" is not a whole number of 0 or more"},
        {"AD_FullScreenCap", "", "MarqelAds.FullScreenCap = 0", "AD_FullScreenCap \"\" is not a whole number"},
    };
    for (const Case& c : cases) {
        // The list is kept in a variable because lineOf needs the same one that the document was
        // written from.
        const Attributes attributes = with(requiredAttributes(), c.attribute, c.value);
        const int status = check(write("global.xml", documentText(attributes)));
        const std::string where = std::string(c.attribute) + "=\"" + c.value + "\"\n" + out_;
        EXPECT_NE(out_.find(c.stored), std::string::npos) << where;
        // This holds for the bad values too: unlike an absent required attribute, an unusable
        // pacing value does not stop the reader.
        EXPECT_NE(out_.find("Reading: complete"), std::string::npos) << where;
        if (*c.says == '\0') {
            EXPECT_EQ(status, kCheckClean) << where;
        } else {
            EXPECT_NE(out_.find("line " + std::to_string(lineOf(attributes, c.attribute)) + ": IDs record 1: " + c.says),
                      std::string::npos)
                << where;
        }
    }
    // One letter off in case is named as for every other attribute the game reads.
    check(write("global.xml", documentText(with(requiredAttributes(), "AD_FullscreenCap", "3"))));
    EXPECT_NE(out_.find("AD_FullscreenCap is not read: names are case-sensitive, and the game reads AD_FullScreenCap"),
              std::string::npos)
        << out_;
}

TEST_F(CipherCheckTest, JsonGivesOneObjectPerFinding) {
    Attributes doc = without(requiredAttributes(), "FBBannerID");
    doc = with(doc, "GpAdOrder", "admob, fb");
    const std::string file = write("global.xml", documentText(doc));
    EXPECT_EQ(check(file, {{"json", ""}}), kCheckProblems);

    std::vector<std::string> objects;
    std::istringstream lines(out_);
    for (std::string line; std::getline(lines, line);) objects.push_back(line);
    // Fatal on purpose, because the lines below index both objects. In JSON mode standard output
    // holds one object per line and nothing else, so the store listing must not appear there.
    ASSERT_EQ(objects.size(), 2u) << out_;
    EXPECT_TRUE(objects[0].starts_with("{\"file\": \"" + file + "\", \"line\": 2, \"column\": 1, \"field\": \"FBBannerID\", "
                                       "\"severity\": \"error\", \"message\": \"IDs record 1: required attribute FBBannerID is "
                                       "absent; reading stops here:"))
        << objects[0];
    // The fields that keep their values form an array of their own here, apart from the message. A
    // finding that does not stop the reading still carries the key, with an empty array, as the
    // second object shows.
    EXPECT_NE(objects[0].find("\"keeps_earlier_values\": [\"MarqelAds.UR\", "), std::string::npos) << objects[0];
    EXPECT_NE(objects[0].find(", \"AdIDs.FBBannerID\", "), std::string::npos) << objects[0];
    EXPECT_EQ(objects[1], "{\"file\": \"" + file + "\", \"line\": " + std::to_string(lineOf(doc, "GpAdOrder")) +
                              ", \"column\": 3, \"field\": \"GpAdOrder\", \"severity\": \"warning\", \"message\": \"IDs record 1: "
                              "GpAdOrder \\\"admob, fb\\\": piece 2 \\\" fb\\\" is no network name; the level-start and "
                              "level-end interstitials pass over it\", \"keeps_earlier_values\": []}");
    EXPECT_EQ(check(dir_ + "/absent.xml", {{"json", ""}, {"kind", "local"}}), kCheckUnusable);
    EXPECT_NE(out_.find("\"line\": 0, \"column\": 0, \"field\": null, \"severity\": \"error\", \"message\": \"cannot open"),
              std::string::npos)
        << out_;
}

// A folder is read as the game reads a set: local, account, global, on one store.
TEST_F(CipherCheckTest, FolderIsCheckedAsASet) {
    // Each document passes values on to the next, so these findings show up only when the three
    // are read together. This address leads to the file that the set already uses as its global
    // document.
    Attributes local = with(requiredAttributes(), "AUR", "http://x/config/global.xml");
    Attributes account = {{"BackFillEnabled", "false"}, {"PackageA", "http://x/a/com.a.png"},
                          {"PackageB", "http://x/a/com.b.png"}, {"PackageC", "http://x/a/com.c.png"},
                          {"PackageD", "http://x/a/com.d.png"}, {"PackageE", "http://x/a/com.e.png"}};
    // Plants two conflicts between attributes: admob is named for the banners while its switch is
    // off, and unityad loses its identifier while the default order of GpAdOrder still names it
    // third. The fb in the banner order keeps its identifier and must stay unmentioned.
    Attributes global = with(with(with(requiredAttributes(), "ADMobFill", "false"), "UnityAdID", ""),
                             "BannerAdOrder", "admob,fb");
    write("local.xml", documentText(local));
    write("account.xml", documentText(account));
    write("global.xml", documentText(global));
    EXPECT_EQ(check(dir_), kCheckProblems) << out_ << err_;
    ASSERT_NE(out_.find("Set " + dir_), std::string::npos) << out_ << err_;
    // The search starts at the heading of the set, so the expected lines must come from the check
    // across documents and not from the reports on the single files.
    const std::string set = out_.substr(out_.find("Set " + dir_ + ": local local.xml, account account.xml, global global.xml"));
    const std::vector<std::string> expected = {
        "  local.xml line " + std::to_string(lineOf(local, "AUR")) + ": AUR \"http://x/config/global.xml\" names global.xml, "
        "the set's global document: it would be fetched again and read as the account document\n",
        "  global.xml line " + std::to_string(lineOf(global, "BannerAdOrder")) + ": BannerAdOrder names admob (piece 1), "
        "but ADMobFill is off once the set is read, so it is never asked for the gameplay banners\n",
        "  global.xml line 2: GpAdOrder (its default order) names unityad (piece 3), but UnityAdID is empty once the set "
        "is read, so it is asked with no identifier for the level-start and level-end interstitials\n",
    };
    for (const std::string& line : expected) EXPECT_NE(set.find(line), std::string::npos) << line << "\n---\n" << set;
    EXPECT_EQ(set.find("piece 2), but FBBannerID"), std::string::npos) << "fb has its banner identifier";

    fs::remove(dir_ + "/account.xml");
    write("global.xml", documentText(requiredAttributes()));
    // Only UR is changed here, as the required attributes already give AUR this same address. One
    // fetch result would then serve as both kinds.
    write("local.xml", documentText(with(requiredAttributes(), "UR", "http://x/account.xml")));
    EXPECT_EQ(check(dir_), kCheckProblems);
    EXPECT_NE(out_.find("  file: the set has no account document, so what it would give is not checked with the others\n"),
              std::string::npos)
        << out_;
    EXPECT_NE(out_.find("AUR and UR are the same address \"http://x/account.xml\": the account and the global fetch get "
                        "one document, read as both kinds"),
              std::string::npos)
        << out_;

    // The name of this file makes it a second global document. The command refuses to choose
    // between two of a kind, so the folder counts as unusable and the message goes to the error
    // stream.
    write("global2.xml", documentText(requiredAttributes()));
    EXPECT_EQ(check(dir_), kCheckUnusable);
    EXPECT_NE(err_.find("two global documents in " + dir_ + ": global.xml and global2.xml; keep one"), std::string::npos)
        << err_;
}

// Every attribute row of the reader's table, given a value that tells: the store listing shows the
// field the reader took it into, and the report judges it by the row's rule. A row added to the
// table is covered here with no new case.
TEST_F(CipherCheckTest, EveryTableRowIsReadAndJudged) {
    namespace reader = ZebAdSdk::document_reader;
    using reader::Read;
    // Gives the name under which the store listing shows what a row reads. Orders are listed by
    // placement and promoted apps share one list; the rest are found by comparing the row's target
    // with the store's own field table. A target that is not in that table gives a text no listing
    // line has, and the row fails.
    const auto fieldOf = [](const reader::DocumentAttribute& row) {
        if (row.read == Read::Order) return "network order of placement " + std::to_string(row.placement);
        if (row.read == Read::PromotedApp) return std::string("MarqelAds.arlist");  // on android
        for (const auto& f : ZebAdSdk::ConfigStore::fields())
            if (f.field == row.target) return std::string(f.owner) + "." + f.name;
        return std::string("no store field");
    };
    const auto isAddress = [](Read read) {
        return read == Read::Joined || read == Read::Filtered || read == Read::PromotedApp || read == Read::Address;
    };
    // One value per attribute, chosen by the first row that reads it, or by one that reads it as an address.
    std::map<std::string, std::string> values;
    for (const auto& row : reader::documentAttributes()) {
        const std::string name = row.name;
        // Several rows may read one attribute, but the document can hold only one value for it.
        // The first row's choice stands unless a later row reads an address, which then replaces
        // it. Rows with no name or with the back-fill rule get no value here and are passed over
        // in the second loop.
        if (name.empty() || row.read == Read::BackFillRule || (values.contains(name) && !isAddress(row.read))) continue;
        // Both words are neither true nor false, but "sure" is read as false and "sometimes" as
        // true. Taking the one opposite to the default shows that the attribute was really read: a
        // row that is true when absent gets "sure" and must list false.
        if (row.read == Read::Flag || row.read == Read::RequiredFlag || row.read == Read::OverrideRule)
            values[name] = std::string_view(row.whenAbsent) == "true" ? "sure" : "sometimes";  // unlike an absent one
        else if (row.read == Read::Order) values[name] = "fb,nonet";
        else if (row.read == Read::Pacing) values[name] = "17";
        else if (row.read == Read::RequiredId) values[name] = "abcdefgh";
        else if (isAddress(row.read)) values[name] = "ftp://x/" + name + "/com." + name + ".png";
        else values[name] = "v-" + name;
    }
    Attributes doc = requiredAttributes();
    for (const auto& [name, value] : values) doc = with(doc, name, value);
    EXPECT_EQ(check(write("global.xml", documentText(doc))), kCheckProblems);
    // Without this the field checks would mean little: a stop part of the way would leave later
    // fields at their earlier values. The values for required rows must therefore be ones the
    // reader accepts.
    ASSERT_NE(out_.find("Reading: complete"), std::string::npos) << out_;

    const auto storeLine = [&](const std::string& field) {
        // The newline before the name and the equals sign after it make the whole name match, not
        // a part of a longer one. The result runs from the indent up to the next newline. A
        // missing field gives an empty string, which fails the comparison below.
        const std::size_t at = out_.find("\n  " + field + " = ");
        return at == std::string::npos ? std::string() : out_.substr(at + 1, out_.find('\n', at + 1) - at - 1);
    };
    for (const auto& row : reader::documentAttributes()) {
        const std::string name = row.name;
        if (!values.contains(name)) continue;
        SCOPED_TRACE(name);
        const std::string& value = values[name];
        const std::string line = storeLine(fieldOf(row));
        std::string shown = cipher_check::quoted(value), says;
        bool within = false;  // the value is part of the field's text or list
        if (row.read == Read::Flag || row.read == Read::RequiredFlag || row.read == Read::OverrideRule) {
            shown = value == "sure" ? "false" : "true";
            says = name + " " + cipher_check::quoted(value) + " is neither true nor false: it reads as " + shown;
        } else if (row.read == Read::Order) {
            // The store counts places from 0 and keeps even the unknown name, while the finding
            // counts pieces from 1, so the store's "1:nonet" is piece 2 in the report.
            shown = "[\"0:fb\", \"1:nonet\"]";
            says = name + " \"fb,nonet\": piece 2 \"nonet\" is no network name";
        } else if (row.read == Read::Pacing) {
            shown = value;
        } else if (row.read == Read::RequiredId) {
            // The expected text comes from the same decryption the SDK offers, so the case checks
            // that this field receives the decrypted identifier, not that the decryption itself is
            // right.
            shown = cipher_check::quoted(ZebAdSdk::MarqelAds::decryptID(value));
        } else if (isAddress(row.read)) {
            // Only a plain address row stores the value alone. For the other three address kinds
            // it is one part of a longer text or list, so it is searched for without quotes and
            // anywhere in the line.
            within = row.read != Read::Address;
            if (within) shown = value;
            says = name + " " + cipher_check::quoted(value) + " is not an http or https address";
        }
        EXPECT_TRUE(within ? line.find(shown) != std::string::npos : line.ends_with(" = " + shown)) << line;
        if (!says.empty()) {
            EXPECT_NE(out_.find(": IDs record 1: " + says), std::string::npos) << says;
        }
    }
}

// The documents as the build encrypts them for the app and the demo backend.
TEST_F(CipherCheckTest, ShippedDocumentsAreClean) {
    const fs::path assets = STUNT_BUILT_ASSETS;
    std::vector<fs::path> files = {assets / "backend/config/account.txt", assets / "backend/config/global.txt"};
    for (const auto& entry : fs::directory_iterator(assets / "StreamingAssets"))
        if (entry.path().filename().string().ends_with("UserDetails.xml")) files.push_back(entry.path());
    // Two backend documents and exactly one shipped local document. The count catches a missing or
    // second file in the folder, which the loop alone would not notice.
    ASSERT_EQ(files.size(), 3u);
    for (const fs::path& file : files) {
        EXPECT_EQ(check(file.string()), kCheckClean) << file << "\n" << out_ << err_;
        EXPECT_NE(out_.find(": encrypted, read as a"), std::string::npos) << out_;
        // The copies keep their names, because the check of the folder after the loop tells the
        // three kinds apart by them. Nothing else is written to the folder in this test.
        fs::copy_file(file, dir_ + "/" + file.filename().string());
    }
    EXPECT_EQ(check(dir_), kCheckClean) << "and clean as a set\n" << out_ << err_;
}

}  // namespace

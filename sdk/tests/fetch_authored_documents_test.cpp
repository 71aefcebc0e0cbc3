// The configuration documents we ship and serve must read completely under their kind, and every
// address they give on the demo backend must name a file the backend has.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "sdk/document_reader_internal.h"
#include "sdk/tests/fetch_test_support.h"

namespace stunt::test {
namespace {

namespace fs = std::filesystem;
using ZebAdSdk::MarqelAds;
using ZebAdSdk::XML;

// Each of three configuration documents is read from the assets folder and checked in two ways: by
// reading it under its kind, and by matching the backend addresses in its text with files on disk.
// AuthoredCase carries the file and the kinds before and after reading, and both tests get the
// text from load(). The kind is static SDK state, so the reading test sets it before each of its
// two reads. The folder is found by climbing from this source file, so the source tree must be
// present at run time.
const fs::path kAssets = fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
constexpr const char* kBackend = "http://127.0.0.1:8642/";

struct AuthoredCase {
    const char* name;
    const char* file;
    XML kind;
    XML kindAfter;
};

void PrintTo(const AuthoredCase& c, std::ostream* out) { *out << c.file; }

class AuthoredDocumentTest : public FetchTest, public ::testing::WithParamInterface<AuthoredCase> {
protected:
    std::string load() {
        // An unreadable file records a failure and the test goes on with an empty string.
        // ASSERT_TRUE cannot be used here, because it needs a function that returns void.
        const auto text = engine::Files::readAllText((kAssets / GetParam().file).string());
        EXPECT_TRUE(text) << "cannot read " << (kAssets / GetParam().file);
        return text.value_or("");
    }
};

TEST_P(AuthoredDocumentTest, ReadsWithoutAMissingAttribute) {
    bootWith(engine::Platform::LinuxPlayer);
    const std::string document = load();
    Marqellocal::xmltype = GetParam().kind;
    EXPECT_TRUE(ZebAdSdk::document_reader::surveyDocument(document).problems.empty());

    // Then for real, as the fetch hands it over.
    Marqellocal::xmltype = GetParam().kind;
    MarqelAds::isadIDS_loadcounter = 2;
    MarqelAds::isDataRead = false;
    if (GetParam().kind == XML::Local) MarqelAds::temp_parsingxml(document);
    else MarqelAds::setDataObj(document);
    EXPECT_EQ(Marqellocal::xmltype, GetParam().kindAfter);
}

TEST_P(AuthoredDocumentTest, BackendAddressesNameShippedFiles) {
    const std::string document = load();
    // Every quoted backend address: "<backend>path".
    const std::string prefix = std::string("\"") + kBackend;
    int addresses = 0;
    for (std::size_t at = document.find(prefix); at != std::string::npos; at = document.find(prefix, at + 1)) {
        const std::size_t begin = at + prefix.size();
        const std::size_t end = document.find('"', begin);
        if (end == std::string::npos) break;
        const std::string path = document.substr(begin, end - begin);
        ++addresses;
        // The config texts have no file of their own name here, so they are matched to their XML
        // sources: config/global.txt needs backend-src/global.xml. An unknown config name falls
        // through to account.xml, and the name check below then fails it.
        if (path.starts_with("config/")) {
            const std::string source = path == "config/global.txt" ? "global.xml" : "account.xml";
            EXPECT_TRUE(path == "config/global.txt" || path == "config/account.txt") << path;
            EXPECT_TRUE(fs::exists(kAssets / "backend-src" / source)) << path;
        } else {
            EXPECT_TRUE(fs::is_regular_file(kAssets / "backend-src" / path)) << path;
        }
    }
    // Without a minimum, a document whose addresses no longer match the prefix would pass with
    // nothing checked.
    EXPECT_GE(addresses, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, AuthoredDocumentTest,
    ::testing::Values(AuthoredCase{"Local", "config/UserDetails.xml", XML::Local, XML::AGlobal},
                      AuthoredCase{"Account", "backend-src/account.xml", XML::AGlobal, XML::Global},
                      AuthoredCase{"Global", "backend-src/global.xml", XML::Global, XML::Global}),
    [](const ::testing::TestParamInfo<AuthoredCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace stunt::test

// Reading the shipped local document: through a streaming-assets request on Android, directly
// elsewhere.
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "sdk/local_config_reader.h"
#include "sdk/tests/document_fixture.h"
#include "sdk/tests/fetch_test_support.h"

namespace stunt::test {
namespace {

using ZebAdSdk::LocalConfigReader;
using ZebAdSdk::XML;

// Writes a local document in one of three states, starts LocalConfigReader on its path and checks
// the resulting document kind and log lines on Android and Linux. A readable document moves the
// kind from Local to AGlobal, while a missing or undecipherable one leaves it at Local. The
// platforms differ in how they report a failure, which is why every state is listed once for each
// platform.
enum class FileState { Good, Missing, NotCipherText };

struct LocalCase {
    const char* name;
    engine::Platform platform;
    FileState file;
    XML kindAfter;
    const char* expectedLine;  // nullptr: none required
    // Compared for equality, so false demands that the line is absent. It is expected only for the
    // two Linux failures.
    bool adsNotInitialized;
};

void PrintTo(const LocalCase& c, std::ostream* out) { *out << c.name; }

class LocalConfigTest : public FetchTest, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(LocalConfigTest, ReadsOrReportsTheLocalDocument) {
    const LocalCase& c = GetParam();
    bootWith(c.platform);
    // In the Missing case nothing is written, and the reader is given this path to a file that
    // does not exist.
    std::string path = dataDir() + "/StreamingAssets/RRSCUserDetails.xml";
    if (c.file == FileState::Good)
        path = writeDataFile("StreamingAssets/RRSCUserDetails.xml", encrypted(documentOf(requiredAttributes())));
    else if (c.file == FileState::NotCipherText)
        path = writeDataFile("StreamingAssets/RRSCUserDetails.xml", "<config><IDs/></config>");

    const engine::RoutineHandle reading = LocalConfigReader::start(*delegate, path);
    // The Android read goes through a request and needs frames to finish, so the test steps until
    // the routine reports that it is done.
    ASSERT_TRUE(stepUntil([&] { return reading.done(); }));

    EXPECT_EQ(Marqellocal::xmltype, c.kindAfter);
    if (c.expectedLine) {
        EXPECT_TRUE(engine::Log::contains(c.expectedLine)) << c.expectedLine;
    }
    EXPECT_EQ(engine::Log::contains("Ads Not Initialized"), c.adsNotInitialized);
    // Both platforms log this line for an undecipherable file, so it is tied to the file state and
    // needs no column in the table.
    if (c.file == FileState::NotCipherText) {
        EXPECT_TRUE(logHasLineStartingWith("Local configuration document not read: "));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, LocalConfigTest,
    ::testing::Values(
        LocalCase{"AndroidRead", engine::Platform::Android, FileState::Good, XML::AGlobal, "localadscomplete", false},
        LocalCase{"AndroidMissing", engine::Platform::Android, FileState::Missing, XML::Local, "filenotfound", false},
        LocalCase{"AndroidNotCipherText", engine::Platform::Android, FileState::NotCipherText, XML::Local, nullptr,
                  false},
        LocalCase{"LinuxRead", engine::Platform::LinuxPlayer, FileState::Good, XML::AGlobal, "localadscomplete", false},
        LocalCase{"LinuxMissing", engine::Platform::LinuxPlayer, FileState::Missing, XML::Local, nullptr, true},
        LocalCase{"LinuxNotCipherText", engine::Platform::LinuxPlayer, FileState::NotCipherText, XML::Local, nullptr,
                  true}),
    [](const ::testing::TestParamInfo<LocalCase>& tested) { return std::string(tested.param.name); });

class LocalConfigAddressTest : public FetchTest {};

TEST_F(LocalConfigAddressTest, AFileAddressIsReadDirectlyToo) {
    bootWith(engine::Platform::LinuxPlayer);
    const std::string path =
        writeDataFile("StreamingAssets/RRSCUserDetails.xml", encrypted(documentOf(requiredAttributes())));
    LocalConfigReader::start(*delegate, "file://" + path);
    EXPECT_EQ(Marqellocal::xmltype, XML::AGlobal);
}

}  // namespace
}  // namespace stunt::test

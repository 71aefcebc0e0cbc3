/*
 * Checks that web requests for local files go through the same get, poll, isDone sequence as
 * network ones. The fixture writes one small file into a temporary folder and the tests ask for
 * it, or for something unreadable, by address or plain path.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

class LocalFileRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        directory = std::filesystem::temp_directory_path() / ("net_file_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        path = (directory / "car setup.txt").string();
        // The length of 10 counts the NUL: 5 + 1 + 4. Without it the text would end after "wheel".
        std::ofstream(path, std::ios::binary) << std::string("wheel\0base", 10);
    }
    void TearDown() override
    {
        WebClient::shutdown();
        std::filesystem::remove_all(directory);
    }
    std::filesystem::path directory;
    std::string path;
};

TEST_F(LocalFileRequestTest, ReadsFileAddressesAndPlainPathsOnTheNextPoll)
{
    // The name on disk has a space, so %20 must be decoded before the file is opened.
    const std::string escaped = "file://" + (directory / "car%20setup.txt").string();
    for (const std::string& address : {"file://" + path, "file://localhost" + path, path, escaped}) {
        SCOPED_TRACE(address);
        auto request = WebRequest::get(address);
        // Even a local file is not finished inside get(); one poll completes it.
        EXPECT_FALSE(request->isDone());
        WebClient::poll();
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->error(), "");
        EXPECT_EQ(request->text(), std::string("wheel\0base", 10));
    }
}

TEST_F(LocalFileRequestTest, MissingFileOrDirectoryFails)
{
    const std::string missing = (directory / "absent.txt").string();
    auto absent = WebRequest::get("file://" + missing);
    auto folder = WebRequest::get(directory.string());
    WebClient::poll();
    ASSERT_TRUE(absent->isDone());
    EXPECT_EQ(absent->error(), "file not found: " + missing);
    ASSERT_TRUE(folder->isDone());
    EXPECT_TRUE(folder->failed());
}

}  // namespace
}  // namespace engine

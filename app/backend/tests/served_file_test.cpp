// The backend serves only regular files inside its root, whatever the request path says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/backend/served_file.h"

namespace stunt::backend {
namespace {

namespace fs = std::filesystem;

class ServedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in this buffer with the name it created, so base is
        // taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "stunt-backend-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base = pattern;
        root = base / "root";
        fs::create_directories(root / "config");
        fs::create_directories(root / "promo" / "icons");
        // A sibling whose name starts with "root": a check by plain string prefix would take its
        // files for files of the root.
        fs::create_directories(base / "rootevil");
        write(root / "config" / "global.txt", "cipher");
        write(root / "promo" / "icons" / "com.rampriders.monstertruck.png", "png");
        write(base / "secret.txt", "secret");
        write(base / "rootevil" / "secret.txt", "secret");
        fs::create_symlink(base / "secret.txt", root / "out.txt");
        // A relative link target is resolved from the link's own folder, here root, so this leads
        // to the sibling folder.
        fs::create_symlink("../rootevil/secret.txt", root / "sibling.txt");
        // A folder link: the request goes through it as an ordinary segment and leaves the root
        // without any "..".
        fs::create_symlink(base, root / "up");
        fs::create_symlink("config/global.txt", root / "alias.txt");
        // resolveServedFile needs a canonical root, and the temporary folder may itself lie behind
        // a symlink. canonical() requires an existing path, so this follows the creation.
        root = fs::canonical(root);
    }
    void TearDown() override { fs::remove_all(base); }
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    fs::path base;
    fs::path root;
};

TEST_F(ServedFileTest, OnlyFilesInsideTheRootAreServed) {
    // An array keeps the NUL inside the literal. The case below passes its length, less the
    // terminator, because a std::string built from the pointer alone would stop at "global.txt"
    // and be served.
    static constexpr char kWithNul[] = "/config/global.txt\0.png";
    struct Case {
        std::string requestPath;
        Refusal refusal;
    };
    const std::vector<Case> cases{
        {"/config/global.txt", Refusal::None},
        {"/promo/icons/com.rampriders.monstertruck.png", Refusal::None},
        {"/alias.txt", Refusal::None},  // a link that stays inside
        {"/config/missing.txt", Refusal::NotFound},
        {"/config", Refusal::NotFound},  // folders are not listed
        {"/", Refusal::BadPath},
        {"/../secret.txt", Refusal::BadPath},
        {"/config/../../secret.txt", Refusal::BadPath},
        {"/config/./global.txt", Refusal::BadPath},
        {"//etc/passwd", Refusal::BadPath},
        {"/config\\..\\..\\secret.txt", Refusal::BadPath},
        {std::string(kWithNul, sizeof kWithNul - 1), Refusal::BadPath},
        {"config/global.txt", Refusal::BadPath},
        {"/out.txt", Refusal::OutsideRoot},
        {"/sibling.txt", Refusal::OutsideRoot},  // shares the root's name as a prefix
        {"/up/secret.txt", Refusal::OutsideRoot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requestPath);
        const ServedFile file = resolveServedFile(root, c.requestPath);
        EXPECT_EQ(file.refusal, c.refusal);
        if (c.refusal == Refusal::None) {
            // rfind from position 0 can match only at the start, so this is a prefix test; the
            // added "/" keeps "rootevil" from passing.
            EXPECT_EQ(file.path.string().rfind(root.string() + "/", 0), 0u);
        }
    }
}

TEST_F(ServedFileTest, ContentTypesFollowTheExtension) {
    EXPECT_EQ(contentTypeFor("a/global.txt"), "text/plain; charset=utf-8");
    // Upper case checks the lower-casing, and "blob" below, having no extension, checks the
    // fallback.
    EXPECT_EQ(contentTypeFor("icon.PNG"), "image/png");
    EXPECT_EQ(contentTypeFor("full.jpg"), "image/jpeg");
    EXPECT_EQ(contentTypeFor("anim.gif"), "image/gif");
    EXPECT_EQ(contentTypeFor("blob"), "application/octet-stream");
}

}  // namespace
}  // namespace stunt::backend

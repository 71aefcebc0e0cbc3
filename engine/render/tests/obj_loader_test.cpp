/*
 * Feeds small OBJ texts through Mesh::parseObj and checks the mesh or the logged error. Two tables
 * drive most of it, one of texts that must load and one of texts that must be rejected with a
 * given message. Separate tests cover the mirrored X axis with its winding, and loading from disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/log.h"
#include "engine/render/mesh.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

// `vertices` counts finished mesh vertices, not the 'v' lines of the text.
struct GoodObj {
    std::string name, text;
    int vertices, triangles;
    bool hasUvs;
};

class ObjParseTest : public ::testing::TestWithParam<GoodObj> {};

const char* kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

TEST_P(ObjParseTest, BuildsTheMesh) {
    const GoodObj& c = GetParam();
    auto mesh = Mesh::parseObj(c.text, c.name);
    ASSERT_TRUE(mesh) << c.name;
    EXPECT_TRUE(mesh->valid());
    EXPECT_EQ(mesh->vertexCount(), c.vertices);
    EXPECT_EQ(mesh->triangleCount(), c.triangles);
    // Holds with and without 'vn' lines, because missing normals are computed.
    EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
    EXPECT_EQ(mesh->uvs.empty(), !c.hasUvs);
}

// A polygon with k corners gives k - 2 triangles, so the pentagon gives 3. "full_corners" has 3
// vertices although the square has 4 positions, since a position no face uses never reaches the
// mesh. In "shared_corners" six corners become 4 vertices because 1 and 3 repeat.
INSTANTIATE_TEST_SUITE_P(
    Files, ObjParseTest,
    ::testing::Values(
        GoodObj{"triangle", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3, 1, false},
        GoodObj{"quad_fanned", std::string(kSquare) + "f 1 2 3 4\n", 4, 2, false},
        GoodObj{"pentagon_fanned", std::string(kSquare) + "v 0.5 1.5 0\nf 1 2 3 5 4\n", 5, 3, false},
        GoodObj{"negative_indices", std::string(kSquare) + "f -4 -3 -2 -1\n", 4, 2, false},
        GoodObj{"full_corners", std::string(kSquare) + "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n", 3, 1, true},
        GoodObj{"normals_no_uvs", std::string(kSquare) + "vn 0 0 1\nf 1//1 2//1 3//1 4//1\n", 4, 2, false},
        // Two faces sharing an edge share the vertices that carry the same attributes.
        GoodObj{"shared_corners", std::string(kSquare) + "f 1 2 3\nf 1 3 4\n", 4, 2, false},
        GoodObj{"comments_groups_crlf", "# cube part\r\no thing\r\ng a\r\nusemtl red\r\ns off\r\n" + std::string("v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n"), 3, 1, false}),
    [](const auto& param) { return param.param.name; });

TEST(ObjLoader, MirrorsXAndKeepsTheFaceTowardsItsNormal) {
    // Counter-clockwise seen from +Z in a right-handed file: its front faces +Z.
    auto mesh = Mesh::parseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", "t");
    ASSERT_TRUE(mesh);
    // Vertices are created in corner order, so index 1 is the file's second position, with x = 1
    // mirrored to -1.
    EXPECT_FLOAT_EQ(mesh->positions[1].x, -1.0f);
    const auto& p = mesh->positions;
    const auto& i = mesh->indices;
    // The indices are 0, 2, 1 after the reversal, so this is (0,1,0) x (-1,0,0) = (0,0,1).
    // Mirroring without reversing would give -1 in z.
    Vec3 face = cross(p[i[1]] - p[i[0]], p[i[2]] - p[i[0]]);
    EXPECT_GT(dot(face, mesh->normals[0]), 0);
    EXPECT_GT(face.z, 0);
}

// `logLine` is the text expected in the log, including the line number where there is one.
struct BadObj {
    std::string name, text, logLine;
};

class ObjRejectTest : public ::testing::TestWithParam<BadObj> {
protected:
    // Clearing the capture matters: a line left by an earlier case could otherwise satisfy the
    // check.
    void SetUp() override { Log::startCapture(); Log::setConsole(false); Log::clearCaptured(); }
};

TEST_P(ObjRejectTest, ReturnsNullWithOneClearLine) {
    const BadObj& c = GetParam();
    EXPECT_EQ(Mesh::parseObj(c.text, "bad.obj"), nullptr);
    // On failure the newest captured message is printed, or a note that nothing was logged.
    EXPECT_TRUE(Log::contains(c.logLine)) << (Log::captured().empty() ? "(no log)" : Log::captured().back().message);
}

// "no faces" carries no line number because it is found only after the last line. For
// "negative_past_start", 3 positions and -4 give 3 - 4 + 1 = 0, below the first index.
// "missing_uv" fails since the uv list is still empty. "binary_junk" passes its length of 16
// explicitly, as the embedded zero bytes would otherwise cut the string short.
INSTANTIATE_TEST_SUITE_P(
    Files, ObjRejectTest,
    ::testing::Values(
        BadObj{"empty", "", "OBJ bad.obj: no faces"},
        BadObj{"vertices_only", kSquare, "OBJ bad.obj: no faces"},
        BadObj{"index_past_end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "OBJ bad.obj: line 4: bad face corner '4'"},
        BadObj{"negative_past_start", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -4\n", "OBJ bad.obj: line 4: bad face corner '-4'"},
        BadObj{"index_zero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "OBJ bad.obj: line 4: bad face corner '0'"},
        BadObj{"missing_uv", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/1 3/1\n", "OBJ bad.obj: line 4: bad face corner '1/1'"},
        BadObj{"two_corners", "v 0 0 0\nv 1 0 0\nf 1 2\n", "OBJ bad.obj: line 3: a face needs at least 3 corners"},
        BadObj{"bad_number", "v 0 zero 0\n", "OBJ bad.obj: line 1: bad number 'zero'"},
        BadObj{"short_vertex", "v 1 2\n", "OBJ bad.obj: line 1: 'v' needs 3 numbers"},
        BadObj{"binary_junk", std::string("\x7f" "ELF\x01\x02\0\0f 9 9 9\n", 16), "OBJ bad.obj: no faces"}),
    [](const auto& param) { return param.param.name; });

// Needs the engine fixture for its data directory, unlike the tests above that parse from memory.
class ObjFileTest : public stunt::test::EngineTest {};

TEST_F(ObjFileTest, LoadsFromDiskAndReportsMissingFiles) {
    boot();
    std::string path = writeDataFile("ramp.obj", std::string(kSquare) + "f 1 2 3 4\n");
    auto mesh = Mesh::loadObj(path);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->triangleCount(), 2);
    EXPECT_EQ(Mesh::loadObj(dataDir() + "/absent.obj"), nullptr);
    // loadObj puts the path as given into the message.
    EXPECT_TRUE(engine::Log::contains("OBJ " + dataDir() + "/absent.obj: cannot read the file"));
}

}  // namespace
}  // namespace engine

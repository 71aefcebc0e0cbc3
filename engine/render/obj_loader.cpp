/*
 * Turns OBJ text into a Mesh in one pass. Parser collects the file's positions, normals and uvs in
 * separate lists, and each face corner picks from them by index to become a mesh vertex, reused
 * when the same combination returns. Indices are checked against what has been read so far, so the
 * data must precede the faces that use it. The first bad line ends the parse; the error text
 * travels up to Mesh::parseObj, which logs it.
 */
#include "engine/render/obj_loader.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/render/mesh.h"

namespace engine {

namespace {

// One v/vt/vn combination, the key under which a finished vertex is found again.
struct Corner {
    long v = 0, vt = 0, vn = 0;  // 1-based after resolving; 0 = absent
    // A strict order over all three fields, as std::map needs; leaving one out would merge corners
    // that differ only in it.
    bool operator<(const Corner& o) const { return std::tie(v, vt, vn) < std::tie(o.v, o.vt, o.vn); }
};

// The views point into `line`, so they hold only until the caller reads the next one. '\r' counts
// as a blank, which lets CRLF files through.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number, so "1x" fails. The finite check is needed because from_chars
// also accepts "inf" and "nan".
bool parseFloat(std::string_view s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// One index of a face corner: positive from the start, negative from the end of the list so far.
bool resolveIndex(std::string_view s, std::size_t count, long& out) {
    // An omitted part is valid and means absent; callers that need a value must check for
    // emptiness first.
    if (s.empty()) { out = 0; return true; }
    long raw = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), raw);
    if (ec != std::errc() || end != s.data() + s.size() || raw == 0) return false;
    // With 4 entries, -1 gives 4 - 1 + 1 = 4, the newest, and -4 gives 1. -5 gives 0 and fails the
    // range check.
    long resolved = raw > 0 ? raw : static_cast<long>(count) + raw + 1;
    if (resolved < 1 || resolved > static_cast<long>(count)) return false;
    out = resolved;
    return true;
}

// Holds the state of a single parse, so every text needs a fresh instance.
class Parser {
public:
    std::shared_ptr<Mesh> run(const std::string& text, std::string& error) {
        std::istringstream in(text);
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            auto words = splitWords(line);
            if (words.empty() || words[0][0] == '#') continue;
            std::string problem = handle(words);
            if (!problem.empty()) {
                error = "line " + std::to_string(lineNo) + ": " + problem;
                return nullptr;
            }
        }
        // Lines with unknown keywords are skipped, so text that is not OBJ at all usually ends up
        // here.
        if (mesh_->indices.empty()) {
            error = "no faces";
            return nullptr;
        }
        // One corner without a normal is enough to recompute them all, replacing those the file
        // gave.
        if (!allNormals_) mesh_->recalculateNormals();
        // uvs got a placeholder per vertex; if no corner named one, empty says "no uvs" better. In
        // a mixed file the placeholders stay.
        if (!anyUv_) mesh_->uvs.clear();
        mesh_->touch();
        return mesh_;
    }

private:
    // Returns an empty string on success and otherwise the problem, to which run() adds the line
    // number.
    std::string handle(const std::vector<std::string_view>& w) {
        if (w[0] == "v") return readVec(w, 3, [&](const float* f) { positions_.push_back({-f[0], f[1], f[2]}); });
        if (w[0] == "vn") return readVec(w, 3, [&](const float* f) { normals_.push_back(Vec3{-f[0], f[1], f[2]}.normalized()); });
        if (w[0] == "vt") return readVec(w, 2, [&](const float* f) { uvs_.push_back({f[0], f[1]}); });
        if (w[0] == "f") return readFace(w);
        return {};  // groups, smoothing, materials: not needed for a single mesh
    }

    template <class F>
    std::string readVec(const std::vector<std::string_view>& w, std::size_t need, F store) {
        // Only a minimum: further numbers, such as a fourth on a 'v' line, are ignored.
        if (w.size() < need + 1) return "'" + std::string(w[0]) + "' needs " + std::to_string(need) + " numbers";
        float f[3] = {0, 0, 0};
        for (std::size_t i = 0; i < need; ++i)
            if (!parseFloat(w[i + 1], f[i])) return "bad number '" + std::string(w[i + 1]) + "'";
        store(f);
        return {};
    }

    // Resolves every corner to a vertex, then fans from the first: corners 0 1 2 3 give triangles
    // 0 2 1 and 0 3 2. A polygon with k corners yields k - 2 triangles, and the fan suits convex
    // ones.
    std::string readFace(const std::vector<std::string_view>& w) {
        if (w.size() < 4) return "a face needs at least 3 corners";
        std::vector<std::uint32_t> corners;
        for (std::size_t i = 1; i < w.size(); ++i) {
            std::string_view c = w[i];
            std::string_view parts[3];
            int n = 0;
            std::size_t start = 0;
            for (std::size_t k = 0; k <= c.size() && n < 3; ++k)
                if (k == c.size() || c[k] == '/') {
                    // "7//2" splits into "7", "" and "2"; a plain "7" leaves the other two parts
                    // empty.
                    parts[n++] = c.substr(start, k - start);
                    start = k + 1;
                }
            Corner key;
            // The position is mandatory, so its emptiness is tested before resolveIndex, which
            // would accept it as absent.
            if (parts[0].empty() || !resolveIndex(parts[0], positions_.size(), key.v) ||
                !resolveIndex(parts[1], uvs_.size(), key.vt) || !resolveIndex(parts[2], normals_.size(), key.vn))
                return "bad face corner '" + std::string(c) + "'";
            corners.push_back(vertexFor(key));
        }
        // Mirroring X turns the file's counter-clockwise fronts into back faces, so the fan reverses.
        for (std::size_t i = 1; i + 1 < corners.size(); ++i)
            mesh_->indices.insert(mesh_->indices.end(), {corners[0], corners[i + 1], corners[i]});
        return {};
    }

    // Corners with an equal key share a vertex, while 1/1/1 and 1/2/1 become two, because a mesh
    // vertex carries just one uv.
    std::uint32_t vertexFor(const Corner& key) {
        auto it = vertices_.find(key);
        if (it != vertices_.end()) return it->second;
        // Taken before the push, so it is the index the new vertex will have.
        auto index = static_cast<std::uint32_t>(mesh_->positions.size());
        mesh_->positions.push_back(positions_[static_cast<std::size_t>(key.v - 1)]);
        // The placeholder keeps the arrays parallel; run() overwrites it, since allNormals_ turns
        // false below.
        mesh_->normals.push_back(key.vn ? normals_[static_cast<std::size_t>(key.vn - 1)] : Vec3{});
        mesh_->uvs.push_back(key.vt ? uvs_[static_cast<std::size_t>(key.vt - 1)] : Vec2{});
        allNormals_ = allNormals_ && key.vn;
        anyUv_ = anyUv_ || key.vt;
        vertices_.emplace(key, index);
        return index;
    }

    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    std::vector<Vec3> positions_, normals_;
    std::vector<Vec2> uvs_;
    std::map<Corner, std::uint32_t> vertices_;
    bool allNormals_ = true, anyUv_ = false;
};

}  // namespace

std::shared_ptr<Mesh> ObjLoader::parse(const std::string& text, std::string& error) {
    return Parser().run(text, error);
}

// The name serves both as the prefix of the error line and as the name of the finished mesh.
std::shared_ptr<Mesh> Mesh::parseObj(const std::string& text, const std::string& nameForLog) {
    std::string error;
    auto mesh = ObjLoader::parse(text, error);
    if (!mesh) {
        Log::error("OBJ " + nameForLog + ": " + error);
        return nullptr;
    }
    mesh->name = nameForLog;
    return mesh;
}

// A failed read is logged here and a failed parse in parseObj, so either way the caller just gets
// nullptr.
std::shared_ptr<Mesh> Mesh::loadObj(const std::string& path) {
    auto text = Files::readAllText(path);
    if (!text) {
        Log::error("OBJ " + path + ": cannot read the file");
        return nullptr;
    }
    return parseObj(*text, path);
}

}  // namespace engine

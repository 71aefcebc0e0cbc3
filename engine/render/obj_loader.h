#pragma once
// Parses Wavefront OBJ text into a Mesh (used by Mesh::loadObj / Mesh::parseObj).
#include <memory>
#include <string>

namespace engine {

class Mesh;

class ObjLoader {
public:
    // nullptr when the text is unusable; `error` then says why, with the line number.
    static std::shared_ptr<Mesh> parse(const std::string& text, std::string& error);
};

}  // namespace engine

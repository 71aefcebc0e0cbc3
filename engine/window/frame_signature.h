#pragma once
// The bytes of everything a frame would draw (matrices, colours, quads, texture names), so the
// frame can be skipped when they equal the last drawn frame's: the window already shows it.
// Compared whole rather than hashed: copying and comparing run at memory speed and never collide.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace engine {

class FrameSignature {
public:
    void clear() { bytes_.clear(); }
    void addBytes(const void* data, std::size_t size) {
        if (size == 0) return;
        const std::size_t at = bytes_.size();
        bytes_.resize(at + size);
        std::memcpy(bytes_.data() + at, data, size);
    }
    template <class T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        addBytes(&value, sizeof value);
    }
    bool operator==(const FrameSignature& other) const { return bytes_ == other.bytes_; }
    void swap(FrameSignature& other) noexcept { bytes_.swap(other.bytes_); }

private:
    std::vector<unsigned char> bytes_;
};

}  // namespace engine

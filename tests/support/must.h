#pragma once
// Reads through a pointer a test expects to be set. A null one throws, so gtest reports that test
// as failed (with the exception's text) instead of the whole binary crashing on a null read.
#include <stdexcept>

namespace stunt::test {

template <class T>
T* must(T* pointer) {
    if (!pointer) throw std::logic_error("a test read through a null pointer it expected to be set");
    return pointer;
}

}  // namespace stunt::test

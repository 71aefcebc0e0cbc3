/*
 * Builds JSON text by appending to one string, with no tree behind it. Keys, values and opening
 * brackets all go through one separator step, which decides from a stack of open containers and an
 * after-key flag whether a comma is due. Callers have to balance the brackets and put a key before
 * each object member themselves.
 */
#pragma once
// A small streaming JSON writer for state dumps and tools.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/utf8.h"

namespace engine {

class JsonWriter {
public:
    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }
    JsonWriter& key(std::string_view k) {
        comma();
        appendString(k);
        out_ += ':';
        afterKey_ = true;
        return *this;
    }
    JsonWriter& value(std::string_view s) { return raw(quoted(s)); }
    // Needed because a string literal would otherwise turn into a bool sooner than into a
    // string_view, and print as true.
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    // Without it a std::string would fit both the string_view and the optional overload, and the
    // call would be ambiguous.
    JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
    JsonWriter& value(const std::optional<std::string>& s) { return s ? value(*s) : null(); }
    JsonWriter& value(bool b) { return raw(b ? "true" : "false"); }
    JsonWriter& value(int v) { return raw(std::to_string(v)); }
    JsonWriter& value(long v) { return raw(std::to_string(v)); }
    JsonWriter& value(double v) {
        // JSON has no NaN or infinity.
        if (!std::isfinite(v)) return null();
        char buf[32];
        // Six significant digits, so 1234567.0 comes out as 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%.6g", v);
        return raw(buf);
    }
    JsonWriter& value(float v) { return value(static_cast<double>(v)); }
    JsonWriter& null() { return raw("null"); }
    // Inserts already-formatted JSON.
    JsonWriter& raw(std::string_view json) {
        comma();
        out_ += json;
        return *this;
    }
    const std::string& str() const { return out_; }

    static std::string quoted(std::string_view s) {
        std::string o;
        appendQuoted(o, s);
        return o;
    }

private:
    JsonWriter& open(char c) {
        // Must run before the push, since it works on the innermost level, which is still the
        // parent here.
        comma();
        out_ += c;
        first_.push_back(true);
        return *this;
    }
    JsonWriter& close(char c) {
        out_ += c;
        if (!first_.empty()) first_.pop_back();
        return *this;
    }
    void comma() {
        // The key has already dealt with the comma for its pair, so its value gets none.
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_.empty()) {
            // In [1,2] the 1 finds true and only clears it; the 2 finds false and writes the
            // comma.
            if (!first_.back()) out_ += ',';
            first_.back() = false;
        }
    }
    void appendString(std::string_view s) { appendQuoted(out_, s); }
    // Strict readers refuse invalid UTF-8, and a dump holds whatever a document held: each byte that
    // is not part of a well-formed sequence is written as U+FFFD.
    static void appendQuoted(std::string& o, std::string_view s) {
        o += '"';
        for (std::size_t i = 0; i < s.size(); ++i) {
            const unsigned char ch = static_cast<unsigned char>(s[i]);
            if (ch >= 0x80) {
                const std::size_t length = engine::utf8SequenceLength(s, i);
                if (length == 0) {
                    o += "\\ufffd";
                } else {
                    o.append(s.substr(i, length));
                    // The loop's own increment covers the last byte: three bytes at index 4 set i
                    // to 6, then 7.
                    i += length - 1;
                }
                continue;
            }
            switch (ch) {
                case '"': o += "\\\""; break;
                case '\\': o += "\\\\"; break;
                case '\n': o += "\\n"; break;
                case '\r': o += "\\r"; break;
                case '\t': o += "\\t"; break;
                default:
                    if (ch < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                        o += buf;
                    } else {
                        o += static_cast<char>(ch);
                    }
            }
        }
        o += '"';
    }
    std::string out_;
    std::vector<bool> first_;
    bool afterKey_ = false;
};

}  // namespace engine

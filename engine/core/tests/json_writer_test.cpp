/*
 * Runs a table of byte strings through JsonWriter::quoted and through a one-entry object, and
 * expects the same escaped text from both.
 */
#include "engine/core/json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Strings reach the dump as a document held them: well-formed UTF-8 passes through, control
// characters are escaped, and every byte outside a well-formed sequence becomes U+FFFD.
TEST(JsonWriterTest, StringsAreValidJsonWhateverTheBytes) {
    struct Case {
        const char* what;
        std::string input;
        std::string json;
    };
    const Case cases[] = {
        {"plain and escapes", "a\"b\\c\n\t\x01", R"("a\"b\\c\n\t\u0001")"},
        {"two, three and four byte sequences", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x97", "\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x97\""},
        {"lone continuation byte", "a\x80z", R"("a\ufffdz")"},
        {"Latin-1 byte", "caf\xE9", R"("caf\ufffd")"},
        {"sequence cut by the end", "x\xE2\x82", R"("x\ufffd\ufffd")"},
        {"sequence cut by ASCII", "\xE2\x82x", R"("\ufffd\ufffdx")"},
        {"overlong slash", "\xC0\xAF", R"("\ufffd\ufffd")"},
        {"overlong three bytes", "\xE0\x80\xAF", R"("\ufffd\ufffd\ufffd")"},
        {"UTF-16 surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
        {"bytes that never appear", "\xFE\xFF", R"("\ufffd\ufffd")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::JsonWriter::quoted(c.input), c.json);
        engine::JsonWriter w;
        // The input serves as key and as value, so an escaping rule applied to only one of them
        // would show here.
        w.beginObject().key(c.input).value(c.input).endObject();
        EXPECT_EQ(w.str(), "{" + c.json + ":" + c.json + "}");
    }
}

}  // namespace

/*
 * Turns a preference table into JSON text and back, telling ints from floats by how the number is
 * written. Decoding runs nlohmann's SAX parser over FlatObjectReader, whose callbacks go by
 * depth_: at 0 anything but an object is refused, at 1 a value is stored or noted as skipped, and
 * from 2 on the tokens are written out again as text. A callback that returns false stops the
 * parse, and DecodePreferences then takes the reason from the reader.
 */
#include "platform/storage/preference_json.h"

#include "platform/storage/bounded_json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <system_error>

namespace engine {
namespace {

using Json = nlohmann::json;

// With the replace handler, bytes that are not valid UTF-8 become U+FFFD; the default handler
// would throw and lose the whole save.
void AppendQuoted(std::string& out, std::string_view text) {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendValue(std::string& out, const PreferenceValue& value) {
    // An int32 needs at most 11 characters and the shortest form of a float also fits easily, so
    // the to_chars results are not checked for errors.
    char buffer[64];
    if (const auto* text = std::get_if<std::string>(&value)) {
        AppendQuoted(out, *text);
    } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
        const auto result = std::to_chars(std::begin(buffer), std::end(buffer), *number);
        out.append(buffer, result.ptr);
    } else {
        const float real = std::get<float>(value);
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // float: 0.1f becomes 0.1, not 0.100000001.
        const auto result = std::to_chars(std::begin(buffer), std::end(buffer), real);
        const std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
        out += digits;
        // "1" would read back as an int: keep the number visibly a float.
        if (digits.find_first_of(".eE") == std::string_view::npos) out += ".0";
    }
}

// JSON has no form for NaN or infinity, and writing one would make the whole file unreadable, so
// EncodePreferences leaves such entries out.
bool IsStorable(const PreferenceValue& value) {
    const auto* real = std::get_if<float>(&value);
    return real == nullptr || std::isfinite(*real);
}

// Reads a flat object with nlohmann's SAX interface. SAX hands over the literal text of every
// float, so floats are parsed straight to float (no rounding through double), and nested values
// can be skipped entry by entry instead of failing the whole file.
class FlatObjectReader {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit FlatObjectReader(DecodedPreferences& out) : out_(out) {}

    const std::string& Error() const { return error_; }

    bool null() {
        if (Capturing()) return Emit("null");
        return Unsupported("null");
    }
    bool boolean(bool value) {
        if (Capturing()) return Emit(value ? "true" : "false");
        return Unsupported("a boolean");
    }
    // JSON text has no binary values; the SAX interface requires the method.
    bool binary(binary_t& /*value*/) { return Unsupported("binary data"); }

    // nlohmann reports integers with a minus sign here and the others through number_unsigned, so
    // each checks its own range.
    bool number_integer(number_integer_t value) {
        if (Capturing()) return Emit(std::to_string(value));
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return Unsupported("an integer outside the int32 range");
        }
        return Store(static_cast<std::int32_t>(value));
    }
    bool number_unsigned(number_unsigned_t value) {
        if (Capturing()) return Emit(std::to_string(value));
        // Compared before narrowing, since 4294967295 cast to int32 first would turn into -1 and
        // pass.
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max())) {
            return Unsupported("an integer outside the int32 range");
        }
        return Store(static_cast<std::int32_t>(value));
    }
    bool number_float(number_float_t /*value*/, const string_t& literal) {
        if (Capturing()) return Emit(literal);
        // nlohmann hands integers too large for 64 bits to us as floats; they are still ints.
        if (literal.find_first_of(".eE") == string_t::npos) {
            return Unsupported("an integer outside the int32 range");
        }
        float real = 0.0f;
        const char* end = literal.data() + literal.size();
        const auto result = std::from_chars(literal.data(), end, real);
        // For 1e40 from_chars reports an error, as the largest float is about 3.4e38, so only that
        // entry is skipped.
        if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(real)) {
            return Unsupported("a number outside the float range");
        }
        return Store(real);
    }
    bool string(string_t& value) {
        if (Capturing()) {
            BeforeValue();
            AppendQuoted(capture_, value);
            return true;
        }
        return Store(std::move(value));
    }

    // key_ is set only at depth 1, so it still names the top-level entry when a nested value ends
    // and Close files its text.
    bool key(string_t& name) {
        if (depth_ == 1) {
            key_ = std::move(name);
        } else if (Capturing()) {
            if (!first_.back()) capture_ += ',';
            first_.back() = false;
            AppendQuoted(capture_, name);
            capture_ += ':';
            afterKey_ = true;
        }
        return true;
    }
    bool start_object(std::size_t /*size*/) { return Open('{', "an object"); }
    bool end_object() { return Close('}'); }
    bool start_array(std::size_t /*size*/) {
        // Refused before Open, so the root bracket Open sees is always an object's.
        if (depth_ == 0) return NotAnObject("an array");
        return Open('[', "an array");
    }
    bool end_array() { return Close(']'); }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& problem) {
        error_ = problem.what();
        return false;
    }

  private:
    // If a key is repeated, the last value that can be stored wins.
    bool Store(PreferenceValue value) {
        if (depth_ == 0) return NotAnObject("a single value");
        if (depth_ == 1) out_.values.insert_or_assign(key_, std::move(value));
        return true;
    }
    // At depth 1 this returns true, so the entries after the unsupported one are still read.
    bool Unsupported(std::string_view what) {
        if (depth_ == 0) return NotAnObject(what);
        if (depth_ == 1) out_.skipped.push_back("\"" + key_ + "\" holds " + std::string(what));
        return true;
    }
    bool NotAnObject(std::string_view what) {
        error_ = "the file holds " + std::string(what) + ", not a JSON object";
        return false;
    }

    // Inside an object or array that is the value of a top-level key.
    bool Capturing() const { return depth_ >= 2; }
    // Writes the comma between array elements; for object members key() has already written it.
    // For the value [1,{"b":2}], 1 comes first and gets no comma, the object gets one, "b" is
    // first in its own bracket, and 2 follows a key, so the text comes out unchanged.
    void BeforeValue() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_.back()) capture_ += ',';
        first_.back() = false;
    }
    bool Emit(std::string_view token) {
        BeforeValue();
        capture_ += token;
        return true;
    }
    bool Open(char bracket, std::string_view what) {
        // Too much depth fails the whole file, unlike other nested values, which cost only their
        // own entry.
        if (depth_ >= kJsonMaxDepth) {
            error_ = "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
            return false;
        }
        if (depth_ == 1) {
            // Must run before depth_ rises, because Unsupported notes the key only at depth 1,
            // where it returns true and the result can be ignored.
            Unsupported(what);
            // The previous Close moved the text out of capture_, so it is cleared to a known
            // state.
            capture_.clear();
            first_.clear();
            afterKey_ = false;
        } else if (Capturing()) {
            BeforeValue();
        }
        if (depth_ >= 1) {
            capture_ += bracket;
            first_.push_back(true);
        }
        ++depth_;
        return true;
    }
    bool Close(char bracket) {
        // Lowered first, so that 0 means the root object, which is not captured, and 1 means that
        // the whole nested value has just ended.
        --depth_;
        if (depth_ >= 1) {
            capture_ += bracket;
            first_.pop_back();
            if (depth_ == 1) out_.nested.insert_or_assign(key_, std::move(capture_));
        }
        return true;
    }

    DecodedPreferences& out_;
    std::string key_;
    int depth_ = 0;
    std::string error_;
    std::string capture_;      // the JSON text of the nested value being skipped
    std::vector<bool> first_;  // per open bracket of it: no element written yet
    bool afterKey_ = false;    // the next value follows a key: no comma before it
};

}  // namespace

std::string EncodePreferences(const PreferenceMap& values) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!IsStorable(value)) continue;
        out += first ? "\n  " : ",\n  ";
        first = false;
        AppendQuoted(out, key);
        out += ": ";
        AppendValue(out, value);
    }
    // `first` is still true when nothing was written, so an empty table gives {} and a newline.
    out += first ? "}\n" : "\n}\n";
    return out;
}

std::optional<DecodedPreferences> DecodePreferences(std::string_view json, std::string& error) {
    DecodedPreferences decoded;
    FlatObjectReader reader(decoded);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(json.begin(), json.end(), &reader);
    } catch (const std::exception& problem) {
        // The SAX parser reports syntax errors through parse_error; this only catches the rare
        // throw from inside the library (for example running out of memory).
        error = problem.what();
        return std::nullopt;
    }
    // Entries read before the parse stopped are discarded with `decoded`; skipped entries alone do
    // not lead here.
    if (!parsed) {
        error = reader.Error().empty() ? "the file is not valid JSON" : reader.Error();
        return std::nullopt;
    }
    return decoded;
}

}  // namespace engine

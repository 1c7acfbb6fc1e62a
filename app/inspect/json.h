// Just enough JSON for korvane-inspect: a writer for its output and a reader
// for the album description that write-playlist takes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvane::inspect {

// Builds compact JSON text; the caller keeps objects and arrays balanced.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view utf8);
  JsonWriter& Number(std::int64_t n);
  JsonWriter& Bool(bool b);
  JsonWriter& Null();
  const std::string& Text() const { return out_; }

 private:
  void Separate();
  std::string out_;
  bool needComma_ = false;
};

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue, std::less<>>;
using JsonArray = std::vector<JsonValue>;

struct JsonValue {
  std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> v;

  bool IsNull() const { return std::holds_alternative<std::nullptr_t>(v); }
  const std::string* AsString() const { return std::get_if<std::string>(&v); }
  const double* AsNumber() const { return std::get_if<double>(&v); }
  const bool* AsBool() const { return std::get_if<bool>(&v); }
  const JsonArray* AsArray() const { return std::get_if<JsonArray>(&v); }
  const JsonObject* AsObject() const { return std::get_if<JsonObject>(&v); }
  // Member `key` of an object, or nullptr.
  const JsonValue* Find(std::string_view key) const;
};

// Parses one JSON document; on failure returns nothing and sets `error`.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error);

}  // namespace korvane::inspect

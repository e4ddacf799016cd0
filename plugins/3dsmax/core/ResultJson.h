#pragma once

// Reading the analysis result safely: it comes from outside, so a member of the wrong type must never reach
// JsonCpp's asserting accessors (which throw inside the host).

#include <json/json.h>

#include <string>

namespace orvo {

// Parses a whole result text (UTF-8); false unless it is one JSON object.
bool parseResultObject(const std::string& utf8, Json::Value& root);
// A member of an object, or null for anything else.
const Json::Value& member(const Json::Value& value, const char* key);
// A string as it is, a boolean as "true"/"false", a number as its text, anything else empty.
std::string textOf(const Json::Value& value);

} // namespace orvo

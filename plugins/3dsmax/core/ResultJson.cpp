#include "ResultJson.h"

#include <cstring>

namespace orvo {

bool parseResultObject(const std::string& utf8, Json::Value& root)
{
    Json::Reader reader;
    return reader.parse(utf8, root, true) && root.isObject();
}

const Json::Value& member(const Json::Value& value, const char* key)
{
    static const Json::Value null;
    if (!value.isObject())
        return null;
    const Json::Value* found = value.find(key, key + std::strlen(key));
    return found ? *found : null;
}

std::string textOf(const Json::Value& value)
{
    if (value.isString())
        return value.asString();
    if (value.isBool())
        return value.asBool() ? "true" : "false";
    if (value.isNull() || !value.isConvertibleTo(Json::stringValue))
        return {};
    return value.asString();
}

} // namespace orvo

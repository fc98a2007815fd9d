#pragma once
// Reading a --dump-scene file in a test: an entity by its path, a component's fields by type.
// A missing one fails the test and reads as an empty object, so the check that follows fails
// plainly instead of throwing.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pz::test {

inline const nlohmann::json& dumpEntity(const nlohmann::json& dump, const std::string& path) {
    static const nlohmann::json none = nlohmann::json::object();
    if (dump.is_object() && dump.contains("entities"))
        for (const nlohmann::json& e : dump["entities"])
            if (e["path"] == path) return e;
    ADD_FAILURE() << "no " << path << " in the dump";
    return none;
}

inline nlohmann::json dumpFields(const nlohmann::json& entity, const std::string& type) {
    if (entity.contains("components"))
        for (const nlohmann::json& c : entity["components"])
            if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << entity.value("path", std::string("an entity")) << " has no " << type;
    return nlohmann::json::object();
}

}  // namespace pz::test

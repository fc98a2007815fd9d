#include "core/touch_hint.h"

#include <functional>

#include "core/text_table.h"
#include "platform/engine/entity.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

namespace {

// The table and key of "TABLE.KEY"; the table is empty when it is not of that shape.
std::pair<std::string, std::string> split(const std::string& tableKey) {
    size_t dot = tableKey.find('.');
    if (dot == std::string::npos || dot + 1 == tableKey.size()) return {};
    return {tableKey.substr(0, dot), tableKey.substr(dot + 1)};
}

bool hasRow(const std::string& table, const std::string& key) { return texts::yazi(table, key) != key; }

}  // namespace

std::string touchVariant(const std::string& tableKey) {
    if (!pz::Input::touchSeen()) return "";
    auto [table, key] = split(tableKey);
    if (table.empty() || !hasRow(table, key + "_touch")) return "";
    return texts::secili(table, key + "_touch");
}

void TouchHint::describe(pz::Describe<TouchHint>& d) {
    d.field("textKey", &TouchHint::textKey, std::function<std::string(const std::string&)>([](const std::string& k) {
                auto [table, key] = split(k);
                if (table.empty()) return "\"" + k + "\" is not TABLE.KEY (a row of assets/text/TABLE.json)";
                if (!hasRow(table, key) || !hasRow(table, key + "_touch"))
                    return "assets/text/" + table + ".json needs both \"" + key + "\" and \"" + key + "_touch\"";
                return std::string();
            }));
}

void TouchHint::apply() {
    const std::string touch = touchVariant(textKey);
    if (touch.empty()) return;
    if (pz::Text* t = entity().getComponent<pz::Text>()) t->text = touch;
    shown_ = true;
}

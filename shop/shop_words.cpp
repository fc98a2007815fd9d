#include "shop/shop_words.h"

#include "core/save_keys.h"
#include "core/text_table.h"

namespace shop_words {
namespace {

std::string doldur(std::string s, const char* slot, int n) {
    const std::string key = std::string("{") + slot + "}";
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at))
        s.replace(at, key.size(), std::to_string(n));
    return s;
}

}  // namespace

bool ingilizce() {
    const std::string dil = keys::Dil.get();
    return !dil.empty() && dil != "Turkcesi";
}

std::string dilde(const std::string& turkce, const std::string& ingilizcesi) {
    return ingilizce() ? ingilizcesi : turkce;
}

std::string eksikAltinMeyve(int altin, int meyve) {
    if (altin > 0 && meyve > 0)
        return doldur(doldur(texts::secili("shop", "missing_both"), "altin", altin), "meyve", meyve);
    if (altin > 0) return texts::secili("shop", "missing_gold", altin);
    return texts::secili("shop", "missing_fruit", meyve > 0 ? meyve : 0);
}

std::string eksikJeton(int jeton) { return texts::secili("shop", "missing_coins", jeton); }

std::string eksikPara(int para) { return texts::secili("shop", "missing_money", para); }

}  // namespace shop_words

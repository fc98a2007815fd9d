#pragma once
// The words the shops write while they run, in the language the player chose: the scenes give
// the Turkish ones, and the English side keeps the shops' original English words ("BUYED",
// "Money: ", "Sold!", "Price: 5$", "Select", "Selected").
#include <string>

namespace shop_words {

/// The player chose English with a language button.
bool ingilizce();
/// `turkce` (the scene's word) on the Turkish side, `ingilizcesi` on the English side.
std::string dilde(const std::string& turkce, const std::string& ingilizcesi);

/// What a refused purchase lacks, as a notice: "300 altın daha gerekli", "15 meyve daha
/// gerekli" or both together; the catalogue's coins and the rifle shop's money likewise.
std::string eksikAltinMeyve(int altin, int meyve);
std::string eksikJeton(int jeton);
std::string eksikPara(int para);

}  // namespace shop_words

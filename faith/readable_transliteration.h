#pragma once
// The English reading of a verse, spelled for a lay reader from the tanzil.net transliteration
// the verses file carries ("Alrrahmani alrraheemi" reads "Ar-rahmani ar-raheem"). The Arabic is
// never touched; only its Latin reading is respelled, by these rules, in this order:
//
//  - "AA", tanzil's mark for the letter ʿayn, is written as an apostrophe: "naAAbudu" → "na'budu".
//  - The article joined to a sun letter, which tanzil writes doubled, is read as it sounds and
//    joined by a hyphen: "alrrahmani" → "ar-rahmani", "alshshitai" → "ash-shitai".
//  - The article before any other consonant keeps its l and takes a hyphen: "almustaqeema" →
//    "al-mustaqeema", "alAAalameena" → "al-'alameena". Before a vowel ("Alam", "alardi") or a
//    second l ("Allahi", "allathee") the word is left as it stands.
//  - With "wa", "fa" or "bi" in front, the article's own a is not read: "waalfathu" → "wal-fathu",
//    "waalssayfi" → "was-sayfi", "bialddeeni" → "bid-deeni"; "li" with the article, which tanzil
//    writes "lil", takes a hyphen: "lilmusalleena" → "lil-musalleena".
//  - The verse's last word is read in pause, as reciters stop: a final short vowel after a
//    consonant falls ("al-'alameena" → "al-'alameen"), a final "un" or "in" falls ("ahadun" →
//    "ahad") and a final "an" becomes "a" ("afwajan" → "afwaja").
//
// Long vowels stay as tanzil spells them ("ee", "oo"); a word's capital stays on its first letter.
#include <string>
#include <string_view>

std::string readableTransliteration(std::string_view tanzil);

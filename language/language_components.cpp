/*
 * Adds the language switcher to a registry under the name "Language".
 */
#include "language/language_components.h"

#include "language/language.h"
#include "platform/scene/registry.h"

void registerLanguageComponents(pz::Registry& reg) { reg.add<::Language>("Language"); }

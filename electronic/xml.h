// The document as the annex's XML: NominaIndividual for the month's document,
// NominaIndividualDeAjuste for an adjustment note (replacing or deleting), unsigned; the
// signature goes into its extension's content (signature.h).
#pragma once

#include <string>

#include "electronic/document.h"

namespace electronic {

std::string document_xml(const Document& d);
// A text escaped for an attribute or an element's content.
std::string xml_escaped(const std::string& text);

}  // namespace electronic

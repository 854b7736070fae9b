#include "electronic/schema.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <mutex>
#include <string_view>

#include "electronic/annex.h"

namespace electronic {

extern const char* const kPayrollDocumentSchema;

namespace {

// Nothing of libxml2's own goes to the screen: the faults are collected.
void quiet(void*, const char*, ...) {}

void collect(void* into, xmlErrorPtr e) {
    if (e == nullptr || e->message == nullptr) return;
    std::string text(e->message);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    static_cast<std::vector<std::string>*>(into)->push_back("línea " + std::to_string(e->line) +
                                                            ": " + text);
}

xmlSchemaPtr parsed(const std::string& text) {
    xmlSchemaParserCtxtPtr p =
        xmlSchemaNewMemParserCtxt(text.data(), static_cast<int>(text.size()));
    if (p == nullptr) return nullptr;
    xmlSchemaSetParserErrors(p, quiet, quiet, nullptr);
    xmlSchemaPtr s = xmlSchemaParse(p);
    xmlSchemaFreeParserCtxt(p);
    return s;
}

// The schema for the month's document, and the same for the adjustment note in its own
// namespace; parsed once for the process and only read after.
struct Schemas {
    xmlSchemaPtr individual = nullptr, adjustment = nullptr;
};

const Schemas& schemas() {
    static Schemas s;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string text = kPayrollDocumentSchema;
        s.individual = parsed(text);
        std::string note = text;
        const std::string_view from = kIndividualNamespace;
        for (std::size_t at = note.find(from); at != std::string::npos;
             at = note.find(from, at + 1)) {
            // The individual namespace is a prefix of the note's: replace it whole only.
            if (note.compare(at, std::string_view(kAdjustmentNamespace).size(),
                             kAdjustmentNamespace) == 0)
                continue;
            note.replace(at, from.size(), kAdjustmentNamespace);
        }
        s.adjustment = parsed(note);
    });
    return s;
}

}  // namespace

std::vector<std::string> schema_faults(const std::string& xml) {
    std::vector<std::string> out;
    const Schemas& s = schemas();
    if (s.individual == nullptr || s.adjustment == nullptr) {
        out.push_back("el esquema del documento no se pudo leer");
        return out;
    }
    xmlDocPtr doc =
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "documento.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        out.push_back("el XML no se puede leer");
        return out;
    }
    const xmlNode* root = xmlDocGetRootElement(doc);
    const bool note =
        root != nullptr && root->ns != nullptr &&
        xmlStrEqual(root->ns->href, reinterpret_cast<const xmlChar*>(kAdjustmentNamespace));
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(note ? s.adjustment : s.individual);
    if (v == nullptr) {
        xmlFreeDoc(doc);
        out.push_back("no se pudo preparar la validación del documento");
        return out;
    }
    xmlSchemaSetValidStructuredErrors(v, collect, &out);
    const int result = xmlSchemaValidateDoc(v, doc);
    if (result != 0 && out.empty()) out.push_back("el documento no cumple el esquema");
    xmlSchemaFreeValidCtxt(v);
    xmlFreeDoc(doc);
    return out;
}

}  // namespace electronic

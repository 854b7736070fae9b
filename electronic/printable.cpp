#include "electronic/printable.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zint.h>

#include <cstdlib>
#include <memory>

#include "common/money.h"
#include "electronic/annex.h"
#include "runtime/pdf.h"
#include "runtime/text.h"

namespace electronic {

namespace {

std::string attr(const xmlNode* n, const char* name) {
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
}

const xmlNode* element(const xmlNode* from, const char* name) {
    for (const xmlNode* n = from; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(name))) return n;
        if (const xmlNode* inside = element(n->children, name)) return inside;
    }
    return nullptr;
}

// The office's words for an element of the document: its group's description, or its own.
std::string label_of(const std::string& element) {
    static const std::vector<std::pair<const char*, const char*>> own = {
        {"Bonificacion", "bonificación"},
        {"Auxilio", "auxilio"},
        {"OtroConcepto", "otro concepto"},
        {"Incapacidad", "incapacidad"},
        {"Comision", "comisión"},
        {"Anticipo", "anticipo"},
        {"Cesantias", "cesantías y sus intereses"},
        {"Sindicato", "cuota sindical"},
        {"Libranza", "libranza"},
        {"OtraDeduccion", "otra deducción"},
        {"FondoPension", "aporte a pensión"}};
    std::string text = element;
    for (const auto& [name, words] : own)
        if (element == name) text = words;
    if (text == element)
        if (const Group* g = group_named(element)) text = g->description;
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

// An ISO date of the document (AAAA-MM-DD, maybe with its time after it) as the office
// writes it: dd/mm/aaaa.
std::string office_date(const std::string& iso) {
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return iso;
    return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

// An incapacity by its kind (the document's type code) and its days.
std::string incapacity_label(const xmlNode* n) {
    static const std::vector<std::pair<const char*, const char*>> kinds = {
        {"1", "IncapacidadComun"}, {"2", "IncapacidadProfesional"}, {"3", "IncapacidadLaboral"}};
    std::string text = "incapacidad";
    for (const auto& [code, group] : kinds)
        if (attr(n, "Tipo") == code)
            if (const Group* g = group_named(group)) text = g->description;
    const std::string days = attr(n, "Cantidad");
    if (!days.empty()) text += " (" + days + (days == "1" ? " día)" : " días)");
    return text;
}

double amount_of(const std::string& s) {
    return s.empty() ? 0 : std::strtod(s.c_str(), nullptr);
}

// Each amount of a group: its element and value (the value attributes, or the content).
void amounts(const xmlNode* group, std::vector<std::string>& out) {
    for (const xmlNode* n = group ? group->children : nullptr; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        double value = 0;
        bool any = false;
        for (const char* a : {"SueldoTrabajado", "AuxilioTransporte", "Pago", "PagoIntereses",
                              "Deduccion", "DeduccionSP", "BonificacionS", "BonificacionNS",
                              "AuxilioS", "AuxilioNS", "ConceptoS", "ConceptoNS"}) {
            const std::string v = attr(n, a);
            if (!v.empty()) {
                value += amount_of(v);
                any = true;
            }
        }
        bool nested = false;
        for (const xmlNode* c = n->children; c; c = c->next) nested |= c->type == XML_ELEMENT_NODE;
        if (nested) {
            amounts(n, out);
            continue;
        }
        if (!any) {
            xmlChar* c = xmlNodeGetContent(n);
            value = c ? amount_of(reinterpret_cast<const char*>(c)) : 0;
            xmlFree(c);
        }
        const std::string description = attr(n, "DescripcionConcepto");
        const std::string element = reinterpret_cast<const char*>(n->name);
        std::string label = label_of(element == "Incapacidad" ? incapacity_label(n) : element);
        if (!description.empty()) label += " (" + description + ")";
        const std::size_t width = rt::char_count(label);
        out.push_back("  " + label + std::string(width < 44 ? 44 - width : 1, ' ') +
                      amounts::money(value, 16));
    }
}

}  // namespace

std::vector<std::string> printable_lines(const Stored& d) {
    std::vector<std::string> out;
    out.push_back(d.type_xml == kAdjustment ? "NOTA DE AJUSTE DEL DOCUMENTO SOPORTE DE NÓMINA"
                                            : "DOCUMENTO SOPORTE DE PAGO DE NÓMINA ELECTRÓNICA");
    out.push_back("Número " + d.number + "  generado el " + office_date(d.date) + " a las " +
                  d.time.substr(0, 8));
    if (d.type_xml == kAdjustment)
        out.push_back((d.note_type == "2" ? "Elimina " : "Reemplaza ") + d.predecessor_number);
    xmlDoc* doc = xmlReadMemory(d.xml.data(), static_cast<int>(d.xml.size()), "documento.xml",
                                nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (const xmlNode* e = element(root, "Empleador"))
        out.push_back("Empleador: " + attr(e, "RazonSocial") + "  NIT " + attr(e, "NIT") + "-" +
                      attr(e, "DV"));
    if (const xmlNode* w = element(root, "Trabajador")) {
        std::string name = attr(w, "PrimerNombre");
        for (const char* part : {"OtrosNombres", "PrimerApellido", "SegundoApellido"})
            if (!attr(w, part).empty()) name += " " + attr(w, part);
        out.push_back("Empleado: " + d.employee + "  " + name + "  documento " +
                      attr(w, "NumeroDocumento"));
    }
    if (const xmlNode* p = element(root, "Periodo"))
        out.push_back("Periodo: " + office_date(attr(p, "FechaLiquidacionInicio")) + " a " +
                      office_date(attr(p, "FechaLiquidacionFin")));
    out.emplace_back();
    if (const xmlNode* e = element(root, "Devengados")) {
        out.push_back("Devengados");
        amounts(e, out);
    }
    if (const xmlNode* e = element(root, "Deducciones")) {
        out.push_back("Deducciones");
        amounts(e, out);
    }
    if (doc) xmlFreeDoc(doc);
    out.emplace_back();
    out.push_back("  Total devengado" + std::string(28, ' ') + amounts::money(d.earned, 16));
    out.push_back("  Total deducido" + std::string(29, ' ') + amounts::money(d.deducted, 16));
    out.push_back("  Neto del documento" + std::string(25, ' ') + amounts::money(d.total, 16));
    out.emplace_back();
    out.push_back("CUNE: " + d.cune.substr(0, 48));
    if (d.cune.size() > 48) out.push_back("      " + d.cune.substr(48));
    out.push_back("Estado: " + state_name(d.state) +
                  (d.environment == kTestSet ? " (set de pruebas)" : ""));
    return out;
}

bool qr_modules(const std::string& text, std::vector<std::string>& rows, std::string& why) {
    struct Deleter {
        void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
    };
    const std::unique_ptr<zint_symbol, Deleter> s(ZBarcode_Create());
    if (!s) {
        why = "no hay memoria para dibujar el código QR";
        return false;
    }
    s->symbology = BARCODE_QRCODE;
    s->input_mode = UNICODE_MODE;
    const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(text.data()),
                                   static_cast<int>(text.size()));
    if (rc >= ZINT_ERROR) {
        why = std::string("libzint no dibuja el código QR: ") + s->errtxt;
        return false;
    }
    rows.clear();
    for (int y = 0; y < s->rows; ++y) {
        std::string row;
        for (int x = 0; x < s->width; ++x)
            row += ((s->encoded_data[y][x >> 3] >> (x & 7)) & 1) != 0 ? '1' : '0';
        rows.push_back(row);
    }
    return true;
}

bool write_printable(const std::vector<Stored>& kept, const std::string& path, int& pages,
                     std::string& why) {
    rt::PdfDocument pdf(path);
    for (const Stored& d : kept) {
        std::vector<std::string> code;
        if (!qr_modules(d.qr, code, why)) {
            why = "documento " + d.number + ": " + why;
            return false;
        }
        pdf.page(printable_lines(d), code);
    }
    if (!pdf.finish()) {
        why = "no se pudo escribir el PDF " + path + ": " + pdf.error();
        return false;
    }
    pages = pdf.pages();
    return true;
}

}  // namespace electronic

// The XML export of an employee's basic data, written with libxml2.
#include <fcntl.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/bram.h"
#include "common/xmlexport.h"
#include "data/tables/cco.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/ofi.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/numbers.h"
#include "runtime/replacement_file.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// The folder, read again on every call into one process-wide buffer.
std::mutex g_folder_mutex;
// Guarded by g_folder_mutex, like the override below; it holds up to 250 characters.
rt::CString<251> g_folder;
// Empty means that the folder of WEP.INI applies.
std::string g_folder_override;

}  // namespace

// The override wins over the configuration file. The text is returned as a copy made while the
// lock is held, so another thread changing the buffer does not affect a caller already using its
// folder.
std::string xml_export_folder() {
    std::lock_guard lock(g_folder_mutex);
    if (!g_folder_override.empty()) {
        g_folder = g_folder_override;
    } else {
        rt::IniFile ini;
        ini.init("WEP.INI");
        g_folder = ini.fetch("XML", "Ruta");
    }
    return rt::clip(g_folder.str());
}

namespace {

// One field of the record: its element name, its value as text, and for the schema its
// kind and width.
struct XmlField {
    // Points to a string literal, so the field does not own it.
    const char* element;
    std::string value;
    bool byte;
    // The longest text the schema allows; 0 and unused for bytes.
    std::size_t width;
};

// The width comes from the type: a CString<21> has room for 20 characters besides its terminator,
// so the schema limit follows the record when a field is resized.
template <std::size_t N>
XmlField text_field(const char* element, const rt::CString<N>& v) {
    return {element, rt::clip(v.str()), false, N - 1};
}

// Widened first so that the value is written as a number and not as a character.
XmlField byte_field(const char* element, std::uint8_t v) {
    return {element, rt::num_text(static_cast<long long>(v)), true, 0};
}

// The single list behind both the document and its schema. The schema is a sequence, which fixes
// the order of the elements, so adding or moving a field here changes both files together.
std::vector<XmlField> fields_of(const EmployeeXmlRecord& r) {
    return {text_field("cod_empleado", r.COD_EMPLEADO),
            text_field("num_docto_ident", r.NUM_DOCTO_IDENT),
            text_field("clase_docto", r.CLASE_DOCTO),
            text_field("nombre", r.NOMBRE),
            text_field("apellido", r.APELLIDO),
            text_field("telefono", r.TELEFONO),
            text_field("f_nace", r.F_NACE),
            byte_field("dctoventas", r.DCTOVENTAS),
            byte_field("verhuella", r.VERHUELLA),
            text_field("extension", r.EXTENSION),
            text_field("ccosto", r.CCOSTO),
            text_field("estado", r.ESTADO),
            text_field("oficio", r.OFICIO),
            text_field("f_antiguedad", r.F_ANTIGUEDAD),
            byte_field("accion", r.ACCION)};
}

// An employee code that can stand in a file name of the export folder: no path separator,
// no parent folder, no character that a file name cannot hold on the systems that read it.
bool usable_in_file_name(std::string_view code) {
    // Two dots are refused anywhere in the code, not just as a whole name, so "A..B" fails as
    // well.
    if (code.empty() || code == "." || code.find("..") != std::string_view::npos) return false;
    for (char c : code) {
        // Compared unsigned, because where char is signed the bytes of accented letters are
        // negative and would be taken for control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    return true;
}

const xmlChar* x(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}
// The pointer lasts as long as the string. A temporary may be passed directly to a libxml2 call
// that copies its argument, but the result must not be kept.
const xmlChar* x(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

// Put in its place whole (see runtime/replacement_file.h): a symbolic link planted in the
// folder under the target's name is replaced, never followed, and a reader never sees half
// a file.
bool save(xmlDocPtr doc, const std::string& path) {
    xmlChar* text = nullptr;
    int size = 0;
    // Writes the tree as indented UTF-8 into a buffer that libxml2 allocates; a null buffer means
    // that it failed. The buffer has to stay until the file is written, and is then released with
    // xmlFree.
    xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
    if (!text) return false;
    std::string why;
    const bool ok = rt::write_whole_file(
        path, std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)),
        why);
    xmlFree(text);
    return ok;
}

// The schema of the record: a root "Registro" holding one "Empleado" with one element per
// field, texts limited to their widths and bytes as unsigned bytes.
bool write_schema(const std::vector<XmlField>& fields, const std::string& path) {
    xmlDocPtr doc = xmlNewDoc(x("1.0"));
    xmlNodePtr schema = xmlNewNode(nullptr, x("xs:schema"));
    xmlDocSetRootElement(doc, schema);
    // The xs: prefix is simply part of the element names here, with no namespace object behind it.
    // This attribute is what declares the prefix in the written file; without it the schema could
    // not be read as one.
    xmlNewProp(schema, x("xmlns:xs"), x("http://www.w3.org/2001/XMLSchema"));
    xmlNodePtr root = xmlNewChild(schema, nullptr, x("xs:element"), nullptr);
    xmlNewProp(root, x("name"), x("Registro"));
    xmlNodePtr root_type = xmlNewChild(root, nullptr, x("xs:complexType"), nullptr);
    xmlNodePtr root_seq = xmlNewChild(root_type, nullptr, x("xs:sequence"), nullptr);
    // The root carries the schema-location attribute of the instance namespace.
    xmlNodePtr any = xmlNewChild(root_type, nullptr, x("xs:anyAttribute"), nullptr);
    // Admits attributes from other namespaces on the root and does not check them.
    xmlNewProp(any, x("namespace"), x("##other"));
    xmlNewProp(any, x("processContents"), x("skip"));
    xmlNodePtr row = xmlNewChild(root_seq, nullptr, x("xs:element"), nullptr);
    xmlNewProp(row, x("name"), x("Empleado"));
    xmlNodePtr row_type = xmlNewChild(row, nullptr, x("xs:complexType"), nullptr);
    xmlNodePtr row_seq = xmlNewChild(row_type, nullptr, x("xs:sequence"), nullptr);
    // A byte needs just its type. A text becomes a string with a maximum length: "nombre", a
    // CString<26>, gets 25.
    for (const XmlField& f : fields) {
        xmlNodePtr e = xmlNewChild(row_seq, nullptr, x("xs:element"), nullptr);
        xmlNewProp(e, x("name"), x(f.element));
        if (f.byte) {
            xmlNewProp(e, x("type"), x("xs:unsignedByte"));
            continue;
        }
        xmlNodePtr st = xmlNewChild(e, nullptr, x("xs:simpleType"), nullptr);
        xmlNodePtr restriction = xmlNewChild(st, nullptr, x("xs:restriction"), nullptr);
        xmlNewProp(restriction, x("base"), x("xs:string"));
        xmlNodePtr max = xmlNewChild(restriction, nullptr, x("xs:maxLength"), nullptr);
        xmlNewProp(max, x("value"), x(rt::num_text(static_cast<long long>(f.width))));
    }
    const bool ok = save(doc, path);
    // Children were attached as they were created, so freeing the document releases the whole
    // tree, whether or not it was saved.
    xmlFreeDoc(doc);
    return ok;
}

// The document names its schema by file name alone, so the pair can be moved to another folder
// together.
std::string file_base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// A text of blanks is clipped to empty and so returns to the configured folder.
void set_xml_export_folder(std::string_view folder) {
    std::lock_guard lock(g_folder_mutex);
    g_folder_override = rt::clip(folder);
}

// Checks the folder and the code before building anything, so those two failures leave no file
// behind. The document and the schema are then made from the same field list.
std::string FN_EXP_XML(const EmployeeXmlRecord& record) {
    const EmployeeXmlRecord r = record;
    const std::string folder = xml_export_folder();
    if (folder.empty()) return "1";
    const std::string code = rt::clip(r.COD_EMPLEADO.str());
    if (!usable_in_file_name(code)) {
        trace_line(" FN_EXP_XML EL CODIGO DE EMPLEADO NO SIRVE COMO NOMBRE DE ARCHIVO: " + code);
        return rt::num_text(static_cast<long long>(rt::kInvalidFileName));
    }
    // The name carries the day and not the time, so a second export of the same employee and event
    // on one day replaces the first.
    const std::string base = code + " _" + rt::format_date(rt::today(), "@D12") + " _" +
                             rt::num_text(static_cast<long long>(r.ACCION));
    // The folder is known not to be empty here, which back() requires.
    const std::string dir = folder.back() == '/' ? folder : folder + "/";
    const std::string xml_path = dir + base + ".XML";
    const std::string xsd_path = dir + base + ".xsd";
    const std::vector<XmlField> fields = fields_of(r);

    xmlDocPtr doc = xmlNewDoc(x("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, x("Registro"));
    xmlDocSetRootElement(doc, root);
    xmlNsPtr xsi = xmlNewNs(root, x("http://www.w3.org/2000/10/XMLSchema-instance"), x("xsi"));
    xmlNewNsProp(root, xsi, x("noNamespaceSchemaLocation"), x(file_base_name(xsd_path)));
    xmlNodePtr row = xmlNewChild(root, nullptr, x("Empleado"), nullptr);
    for (const XmlField& f : fields) {
        // xmlNewTextChild escapes the value (&, <, >) as text.
        xmlNewTextChild(row, nullptr, x(f.element), x(f.value));
    }
    // The schema is written only after the document was saved. If the schema fails, the document
    // already stands in the folder, yet the call reports an error.
    const bool saved = save(doc, xml_path) && write_schema(fields, xsd_path);
    xmlFreeDoc(doc);
    if (!saved) {
        trace_line(" FN_EXP_XML NO SE PUDO ESCRIBIR " + xml_path);
        return rt::num_text(static_cast<long long>(rt::kFileSystemError));
    }
    return {};
}

// Fills a record from A_EMP, the cost centre, the job title and, for event 2, the employee
// variables, then hands it to FN_EXP_XML. It works in A_EMP so that the employee in EMP's buffer
// is left alone.
void FN_DAT_EMP_XML(std::string_view employee, std::uint8_t event, std::uint8_t load) {
    // Tested before any table is opened, so an installation without an export folder pays no
    // database work.
    if (xml_export_folder().empty()) return;
    rt::OpenedHere cco(CCO);
    rt::OpenedHere ofi(OFI);
    rt::OpenedHere a_emp(A_EMP);
    rt::OpenedHere emv(EMV);

    // Cleared first, so that an employee who is not found never exports the row of an
    // earlier call.
    A_EMP.clear();
    if (load != 0) {
        const std::string sql = " SELECT * FROM EMP WHERE EMPLEADO = " + FNSQLFMT(employee);
        if (!A_EMP.send_sql(sql)) {
            rt::stop(rt::driver_message());
            return;
        }
        // Runs the result to its end; the code below uses what this leaves in A_EMP, which stays
        // blank when no row came.
        while (A_EMP.next()) {
        }
    } else {
        A_EMP.restore(EMP.snapshot());
    }
    // An employee not found produces neither a file nor a message.
    if (A_EMP.EMPLEADO.blank()) return;

    EmployeeXmlRecord r;
    r.DCTOVENTAS = 0;
    r.VERHUELLA = 1;
    // The variables are looked up by the argument even when `load` is 0, so it must then name the
    // employee held in EMP's buffer. Other events keep the defaults 0 and 1.
    if (event == 2) {
        const std::string sql = " SELECT * FROM EMV WHERE EMPLEADO = " + FNSQLFMT(employee);
        if (!EMV.send_sql(sql)) {
            full_sql_stop(sql);
        } else {
            while (EMV.next()) {
                // Names match in any case. If one appears in several rows, the last row read
                // decides.
                const std::string name = rt::upper(rt::clip(EMV.VARIABLE_.str()));
                const auto value =
                    static_cast<std::uint8_t>(rt::truncate(rt::to_number(EMV.DATO.str())));
                if (name == "BTBENEFICIOVENTAS") r.DCTOVENTAS = value;
                if (name == "BTREQUIEREREGHUELLA") r.VERHUELLA = value;
            }
        }
    }
    r.COD_EMPLEADO = rt::clip(A_EMP.EMPLEADO.str());
    r.NUM_DOCTO_IDENT = rt::clip(A_EMP.DOCTO_IDENT.str());
    // The field holds one character, so just the first one of the class is taken.
    r.CLASE_DOCTO = rt::sub(A_EMP.CLASE_DOCTO.str(), 1, 1);
    r.NOMBRE = rt::clip(A_EMP.NOMBRE.str());
    r.APELLIDO = rt::clip(A_EMP.APELLIDO.str());
    r.TELEFONO = rt::clip(A_EMP.TELEFONO.str());
    // With no birth date the element stays empty. Otherwise month and day are padded to two
    // digits: the 5th of March gives "03-05".
    if (A_EMP.F_NACE) {
        r.F_NACE = rt::format_number(static_cast<double>(rt::month_of(A_EMP.F_NACE)), "@N02") +
                   "-" + rt::format_number(static_cast<double>(rt::day_of(A_EMP.F_NACE)), "@N02");
    }
    r.EXTENSION = rt::clip(A_EMP.EXTENSION.str());
    CCO.clear();
    CCO.CCOSTO = A_EMP.CCOSTO.str();
    // An unknown cost centre, like an unknown job title below, exports an empty description and
    // does not stop the export.
    r.CCOSTO = CCO.get(CCO.CCOLLAVE) ? rt::clip(CCO.DESCRIPCION.str()) : std::string();
    r.ESTADO = rt::clip(A_EMP.ESTADO.str());
    OFI.clear();
    OFI.OFICIO = A_EMP.OFICIO.str();
    r.OFICIO = OFI.get(OFI.OFILLAVE) ? rt::clip(OFI.DESCRIPCION.str()) : std::string();
    // Day first, unlike the birth date: the 5th of March of 2010 gives "05/03/2010".
    if (A_EMP.F_ANTIGUEDAD) {
        r.F_ANTIGUEDAD =
            rt::format_number(static_cast<double>(rt::day_of(A_EMP.F_ANTIGUEDAD)), "@N02") + "/" +
            rt::format_number(static_cast<double>(rt::month_of(A_EMP.F_ANTIGUEDAD)), "@N02") + "/" +
            rt::num_text(rt::year_of(A_EMP.F_ANTIGUEDAD));
    }
    r.ACCION = event;

    const std::string result = rt::clip(FN_EXP_XML(r));
    if (!result.empty()) {
        // Not only a message: a file that was not written is a failure of the run.
        rt::count_failure();
        show_notice("Ocurrio Un Error al Exportar XML|" + result, "Error!", rt::Icon::Question);
    }
}

/*
 * Keeps a catalogue of selection lists, each under a text key, and shows the one asked for in a
 * browse window. run_outside_lookup finds the entry, opens its table, fills the window's columns
 * and range, lets the caller adjust it and runs it. The outcome travels in the runtime's global
 * response, which is also the return value. For an entry with range fields, the caller must set
 * those fields in the table's buffer before the call, since the list is held to what they contain.
 */
#include "data/lookups.h"

#include <string>

#include "data/field_captions.h"
#include "data/globals.h"
#include "data/tables/bco.h"
#include "data/tables/cat.h"
#include "data/tables/cbt.h"
#include "data/tables/ciu.h"
#include "data/tables/cnm.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/ctb.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/fpf.h"
#include "data/tables/mnd.h"
#include "data/tables/nom.h"
#include "data/tables/ofi.h"
#include "data/tables/plt.h"
#include "data/tables/ppr.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "data/tables/rel.h"
#include "data/tables/rsi.h"
#include "data/tables/ser.h"
#include "data/tables/snv.h"
#include "data/tables/suc.h"
#include "data/tables/tnm.h"
#include "data/tables/trc.h"
#include "runtime/browse.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

struct Lookup {
    const char* key;
    // A function rather than a reference, because the tables belong to a thread while the
    // catalogue is built once for the whole process. Calling it at each lookup gives the table of
    // the thread that asks.
    rt::Table& (*table)();
    const char* order;
    // Field names in the order shown; one that the table lacks is left out when the window is
    // built.
    std::vector<std::string> columns;
    // When empty, the list is not narrowed. NOM:SLCCPRN holds TIPO_NOM and CLASE_NOM, so it offers
    // the periods of the one payroll primed in CPR.
    std::vector<std::string> range;  // key fields held from the buffer the caller primed
};

const std::vector<Lookup>& lookups() {
    // Built at the first call and never changed afterwards, so the pointers find() returns stay
    // valid. Keys must be unique, as the first match wins, but a table may appear more than once:
    // EMP is listed by code under FRN2:SLCEMP and by identity document under FRN2:SLCEMPI.
    static const std::vector<Lookup> all{
        {"BENO1:BRWCAT",
         []() -> rt::Table& { return CAT; },
         "ANO",
         {"ANO", "MES", "TIPO_PLANILLA", "DESCRIPCION", "ESTADO"},
         {}},
        {"BENO1:BRWESS",
         []() -> rt::Table& { return ESS; },
         "EMP_SS",
         {"EMP_SS", "DESCRIPCION", "IDEN_ADM"},
         {}},
        {"BENO1:BRWESV",
         []() -> rt::Table& { return ESV; },
         "EMP_SS",
         {"EMP_SS", "SUCURSAL", "SERVICIO"},
         {}},
        {"BENO1:BRWSER",
         []() -> rt::Table& { return SER; },
         "SERVICIO",
         {"SERVICIO", "DESCRIPCION", "TIPO"},
         {}},
        {"BENO1:BRWSNV",
         []() -> rt::Table& { return SNV; },
         "COD_NOVEDAD",
         {"COD_NOVEDAD", "DESCRIPCION"},
         {}},
        {"QIRNO:SLCESS",
         []() -> rt::Table& { return ESS; },
         "EMP_SS",
         {"EMP_SS", "DESCRIPCION"},
         {}},
        {"BENO1:BRWSUC",
         []() -> rt::Table& { return SUC; },
         "SUCURSAL",
         {"SUCURSAL", "NOMBRE_SUC", "NIT"},
         {}},
        {"FRN2:SLCEMP",
         []() -> rt::Table& { return EMP; },
         "EMPLEADO",
         {"EMPLEADO", "APELLIDO", "NOMBRE", "DOCTO_IDENT"},
         {}},
        {"FRN2:SLCEMPI",
         []() -> rt::Table& { return EMP; },
         "DOCTO_IDENT",
         {"DOCTO_IDENT", "APELLIDO", "NOMBRE", "EMPLEADO"},
         {}},
        {"FRN2:SLCCPT",
         []() -> rt::Table& { return CPT; },
         "CONCEPTO",
         {"CONCEPTO", "DESCRIPCION"},
         {}},
        {"COMUN:BRWOFI",
         []() -> rt::Table& { return OFI; },
         "OFICIO",
         {"OFICIO", "DESCRIPCION"},
         {}},
        {"COMUN:BRWREL",
         []() -> rt::Table& { return REL; },
         "REL_LABORAL",
         {"REL_LABORAL", "DESCRIPCION"},
         {}},
        {"COMUN:BRWRSI",
         []() -> rt::Table& { return RSI; },
         "REL_SINDICAL",
         {"REL_SINDICAL", "DESCRIPCION"},
         {}},
        // The affiliations of the person whose document the caller left in ESE's buffer.
        {"PANDE:BRWESE",
         []() -> rt::Table& { return ESE; },
         "SERVICIO",
         {"DOCTO_IDENT", "EMP_SS", "SUCURSAL", "SERVICIO", "F_VIGENCIA", "SAL_REP", "ESTADO"},
         {"DOCTO_IDENT"}},
        {"COMUN:BRWCIU",
         []() -> rt::Table& { return CIU; },
         "CIUDAD",
         {"CIUDAD", "NOMBRE", "DPTO"},
         {}},
        {"KRIPO:BRWPLT", []() -> rt::Table& { return PLT; }, "POLITICA", {"POLITICA"}, {}},
        {"XOBE2:BRWFPF_G",
         []() -> rt::Table& { return FPF; },
         "FORMAPAGO",
         {"FORMAPAGO", "DESCRIPCION"},
         {}},
        {"NOM:SLCNOM",
         []() -> rt::Table& { return NOM; },
         "TIPO_NOM",
         {"TIPO_NOM", "CLASE_NOM", "DESCRIPCION"},
         {}},
        {"NOM:SLCCPRN",
         []() -> rt::Table& { return CPR; },
         "PERIODO",
         {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO", "DESCRIPCION", "F_INI", "F_FIN"},
         {"TIPO_NOM", "CLASE_NOM"}},
        {"XOBE0:BRWDTS",
         []() -> rt::Table& { return DTS; },
         "CODIGO",
         {"INDICE", "CODIGO", "DESCRIPCION"},
         {"INDICE"}},
        {"XOBE0:SLCTRC",
         []() -> rt::Table& { return TRC; },
         "INDICE",
         {"COMPANIA", "INDICE", "DESCRIPCION"},
         {"COMPANIA"}},
        {"XOBE0:BRWPUC", []() -> rt::Table& { return PUC; }, "CUENTA", {"CUENTA", "NOMCUENTA"}, {}},
        {"XOBE0:BRWDTX",
         []() -> rt::Table& { return DTX; },
         "CODIGO",
         {"COMPANIA", "INDICE", "CODIGO", "DESCRIPCION"},
         {"COMPANIA", "INDICE"}},
        {"XOBEC:BRWCBT",
         []() -> rt::Table& { return CBT; },
         "COMPROBANTE",
         {"COMPANIA", "COMPROBANTE", "DESCRIPCION"},
         {"COMPANIA"}},
        {"FRN2:BRWCPC",
         []() -> rt::Table& { return CPC; },
         "ANO",
         {"COMPANIA", "ANO", "MES", "FECHAINI", "FECHAFIN", "CERRADO"},
         {"COMPANIA"}},
        {"XOBE0:BRWPRO",
         []() -> rt::Table& { return PRO; },
         "IDTERCERO",
         {"IDTERCERO", "NIT", "RAZON_SOCIAL"},
         {}},
        {"XOBE2:BRWBCO", []() -> rt::Table& { return BCO; }, "BANCO", {"BANCO", "DESCRIPCION"}, {}},
        {"DEMLA:BRWPPR",
         []() -> rt::Table& { return PPR; },
         "CNSPPR",
         {"CNSPPR", "TIPO", "CODIGO", "DESCRIPCION"},
         {}},
        {"NOM:BRWTNM",
         []() -> rt::Table& { return TNM; },
         "TIPO_NOM",
         {"TIPO_NOM", "DESCRIPCION"},
         {}},
        {"NOM:BRWCNMN",
         []() -> rt::Table& { return CNM; },
         "CLASE_NOM",
         {"CLASE_NOM", "DESCRIPCION"},
         {}},
        {"TIRPA:BRWCTB",
         []() -> rt::Table& { return CTB; },
         "TP_CONTR",
         {"TP_CONTR", "DESCRIPCION"},
         {}},
        {"FRN2:BRWMND",
         []() -> rt::Table& { return MND; },
         "MONEDA",
         {"MONEDA", "DESCRIPCION"},
         {}},
    };
    return all;
}

const Lookup* find(std::string_view key) {
    // Only the key asked for is clipped and upper-cased, so "nom:slcnom" finds NOM:SLCNOM. A key
    // written in the catalogue with a small letter would never match.
    const std::string k = rt::upper(rt::clip(key));
    for (const auto& l : lookups()) {
        if (k == l.key) return &l;
    }
    return nullptr;
}

}  // namespace

bool has_outside_lookup(std::string_view key) {
    // Lets a caller test a key without the trace line and the failure count that running an
    // unknown one causes.
    return find(key) != nullptr;
}

std::vector<std::string> outside_lookups() {
    std::vector<std::string> keys;
    for (const auto& l : lookups()) keys.emplace_back(l.key);
    return keys;
}

int run_outside_lookup(std::string_view key) {
    // The null becomes an empty function, which the other overload tests before calling.
    return run_outside_lookup(key, nullptr);
}

int run_outside_lookup(std::string_view key,
                       const std::function<void(rt::BrowseWindow&)>& prepare) {
    const Lookup* l = find(key);
    if (!l) {
        rt::append_trace_line(" La consulta externa " + std::string(key) + " no existe");
        rt::count_failure();
        // The assignment sets the global response and returns the same value, so a caller reading
        // either one sees a cancelled request and not the answer of an earlier window.
        return rt::global_response() = rt::kRequestCancelled;
    }
    rt::Table& t = l->table();
    // Declared before the window so that it is destroyed after it: the table's opening outlasts
    // the window that reads from it.
    rt::OpenedHere opened(t);
    rt::BrowseWindow b(l->key, "Seleccionar", t, "SELECT * FROM " + t.name(), l->order);
    // The control may be missing, so each use below tests the pointer; the window's own columns
    // are filled in either case.
    rt::Control* list = b.control("?Browse:1");
    for (const auto& c : l->columns) {
        // Skipping here leaves out the field and its caption together, so the caption at a
        // position always belongs to the field at that position.
        if (!t.field(c)) continue;
        b.columns.push_back(c);
        if (list) list->list.columns.push_back(data::field_caption(c));
    }
    // Taken from the window's columns, not the catalogue's, and only after the loop: a skipped
    // field would otherwise shift every picture after it by one.
    if (list) list->list.pictures = rt::field_pictures(t, b.columns);
    b.range_fields = l->range;
    // Runs last before the window opens, so the caller can still replace the columns, captions or
    // range set above.
    if (prepare) prepare(b);
    b.Run();
    return rt::global_response();
}

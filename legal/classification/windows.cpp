// The classification windows of the cheques and transfers and of the accounting movement,
// their range forms with the lookups of the bounds, and the building of the condition and
// the order from GLO.QCL.
#include <string>
#include <vector>

#include "common/classification/window.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/bco.h"
#include "data/tables/cpt.h"
#include "data/tables/dtr.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/nom.h"
#include "data/tables/ofi.h"
#include "data/tables/ppr.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "data/tables/rel.h"
#include "legal/classification/classification.h"
#include "legal/tosk.h"
#include "runtime/callbyname.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

// The labels are keys as well as text: lookup_of picks the browse by the upper-cased label, load
// asks VERDTR for a title by it, and payment_classification recognises the employee by it.
// Renaming one changes behaviour, not just the caption.
const std::vector<ClassificationField> kPaymentFields{
    {"Seccion", "SECCION", ""},
    {"Sucursal", "SUC_CIA", ""},
    {"Empleado", "EMPLEADO", ""},
    {"Area", "AREA", ""},
    {"Departamento", "DPTO", ""},
    {"Ccosto", "CCOSTO", ""},
    {"Oficio", "OFICIO", ""},
    {"Ubicacion", "UBICACION", ""},
    {"Grupo", "GRUPO", ""},
    {"Subgrupo", "SUBGRUPO", ""},
    {"Tipo Contrato", "TP_CONTR", ""},
    {"Nivel", "NIVEL", ""},
    {"ClaseEmpleado", "CLASE_EMP", ""},
    {"Division", "DIVISION", ""},
    {"SubDivision", "SUBDIVISION", ""},
    {"Proyecto", "PROYECTO", ""},
    {"Caja", "CDG_CCF", ""},
};

// The case of a column does not matter, since compared_column and order_columns upper-case it
// before use. Nomina is the one entry with two columns: they are compared as one joined value but
// sorted as two keys. A third member replaces the label on screen, so Depto shows as Departamento,
// while Area shows as Area.
const std::vector<ClassificationField> kMovementFields{
    {"Tercero", "IDTERCERO", ""},
    {"Nit", "NIT", ""},
    {"Cuenta", "COD_CONTABLE", ""},
    {"Concepto", "CONCEPTO", ""},
    {"Empleado", "EMPLEADO", ""},
    {"Area", "AREA", ""},
    {"Depto", "DPTO", "Departamento"},
    {"Ccosto", "CCOSTO", "Centro de Costo"},
    {"Oficio", "OFICIO", ""},
    {"Ubicacion", "UBICACION", ""},
    {"Grupo", "GRUPO", ""},
    {"Subgrupo", "SUBgRUPO", ""},
    {"Nomina", "Tipo_nom,Clase_nom", ""},
    {"Dia", "Dia", ""},
    {"Sucursal", "SUCURSAL", ""},
    {"Division", "DIVISION", ""},
    {"Seccion", "Seccion", ""},
    {"Proyecto", "Proyecto", ""},
    {"Periodo_n", "PERIODO_N", "Periodo de Nomina"},
};

// The thirteen labels whose bounds are codes of a structure (upper case).
const std::vector<std::string> kStructureLabels{
    "AREA",          "DEPTO",    "CCOSTO",      "UBICACION", "GRUPO",    "SUBGRUPO", "NIVEL",
    "CLASEEMPLEADO", "DIVISION", "SUBDIVISION", "PROYECTO",  "SUCURSAL", "SECCION"};

// The match is exact, so the caller trims and upper-cases first, as lookup_of does.
bool structure_label(const std::string& upper_label) {
    for (const std::string& s : kStructureLabels)
        if (s == upper_label) return true;
    return false;
}

// A plain column name: letters, digits and underscores only.
bool plain_column(const std::string& c) {
    if (c.empty()) return false;
    // Lower case is refused too, so the text must arrive upper-cased. The name goes into the SQL
    // unquoted, and this test keeps blanks, quotes, dots and operators out of it.
    for (char ch : c)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
    return true;
}

// The column an entry compares, upper-cased: one column, or the payroll's two columns
// joined by the engine's concatenation operator; blank when the text names neither.
std::string compared_column(const std::string& campo) {
    // Tipo_nom,Clase_nom gives TIPO_NOM and CLASE_NOM with the operator between them, so a bound
    // is compared with both codes run together. Only the first comma splits: in A,B,C the second
    // part is B,C, which plain_column refuses, and the result is blank. Both condition builders
    // skip an entry on a blank result.
    const std::string c = rt::upper(rt::trim(campo));
    const auto comma = c.find(',');
    if (comma == std::string::npos) return plain_column(c) ? c : std::string();
    const std::string a = rt::trim(c.substr(0, comma)), b = rt::trim(c.substr(comma + 1));
    if (!plain_column(a) || !plain_column(b)) return {};
    return a + data::concat_operator() + b;
}

// The order's column text: the column as written, upper-cased, without blanks.
std::string order_columns(const std::string& campo) {
    // Makes no check of its own: the builders call it only after compared_column has accepted the
    // same text. The comma stays, so Tipo_nom,Clase_nom becomes TIPO_NOM,CLASE_NOM, two separate
    // sort keys.
    std::string out;
    for (char ch : rt::upper(rt::trim(campo)))
        if (ch != ' ') out += ch;
    return out;
}

// Order of the payments' queue: the lowest CNS_ORDEN comes first.
bool ascending(const QclEntry& a, const QclEntry& b) {
    return a.CNS_ORDEN < b.CNS_ORDEN;
}
// Order of the movement's queue: an entry with CNS_ORDEN 2 comes before one with 1, and the zeros
// come last.
bool descending(const QclEntry& a, const QclEntry& b) {
    return a.CNS_ORDEN > b.CNS_ORDEN;
}

enum class Flavour { Payments, Movement };

// What a typed bound is looked up in, and which browse chooses one.
enum class Lookup {
    None,
    Concept,
    Trade,
    Employee,
    Bank,
    Labour,
    Structure,
    ThirdParty,
    Nit,
    Account,
    Payroll,
    Entity,
    Code
};

// The concept, trade, employee and structure labels mean the same in both flavours and are tested
// first; the rest count in one flavour only. Cuenta gives Account for the movement but None for
// the payments. None is a normal answer: the browse name is then blank and found() accepts the
// value as typed.
Lookup lookup_of(Flavour f, std::string_view label) {
    const std::string u = rt::upper(rt::clip(label));
    if (u == "CONCEPTO") return Lookup::Concept;
    if (u == "OFICIO") return Lookup::Trade;
    if (u == "EMPLEADO") return Lookup::Employee;
    if (structure_label(u)) return Lookup::Structure;
    if (f == Flavour::Payments) {
        if (u == "BANCO") return Lookup::Bank;
        if (u == "RELACION LABORAL") return Lookup::Labour;
        return Lookup::None;
    }
    if (u == "TERCERO") return Lookup::ThirdParty;
    if (u == "NIT") return Lookup::Nit;
    if (u == "CUENTA") return Lookup::Account;
    if (u == "NOMINA") return Lookup::Payroll;
    if (u == "EMPRESA") return Lookup::Entity;
    if (u == "CODIGO") return Lookup::Code;
    return Lookup::None;
}

// The company flag matters only for a structure. ThirdParty and Nit share one browse, and chosen()
// then takes a different column of the PRO record for each.
std::string browse_of(Lookup l, bool per_company) {
    switch (l) {
        case Lookup::Concept:
            return "FRN2:SLCCPT";
        case Lookup::Trade:
            return "COMUN:BRWOFI";
        case Lookup::Employee:
            return "FRN2:SLCEMP";
        case Lookup::Bank:
            return "XOBE2:BRWBCO";
        case Lookup::Labour:
            return "COMUN:BRWREL";
        case Lookup::Structure:
            return per_company ? "XOBE0:BRWDTX" : "XOBE0:BRWDTS";
        case Lookup::ThirdParty:
        case Lookup::Nit:
            return "XOBE0:BRWPRO";
        case Lookup::Account:
            return "XOBE0:BRWPUC";
        case Lookup::Payroll:
            return "NOM:SLCNOM";
        case Lookup::Entity:
            return "BENO1:BRWESS";
        case Lookup::Code:
            return "DEMLA:BRWPPR";
        case Lookup::None:
            break;
    }
    return {};
}

void load(rt::Queue<QclEntry>& queue, Flavour f) {
    // Loading starts from an empty queue, so ranges chosen earlier are dropped each time the list
    // offers its fields.
    queue.free();
    const bool movement = f == Flavour::Movement;
    for (const ClassificationField& field : movement ? kMovementFields : kPaymentFields) {
        QclEntry q{};
        q.CLASIFICA = field.label;
        q.CAMPO = field.column;
        q.CLASIFICA_COPIA = field.label;
        q.PROMPT = *field.prompt ? field.prompt : field.label;
        if (!movement) {
            // The structure's own title, when it has one, names the field.
            if (!VERDTR(field.label, 0).empty() && !DTR.DFPROMPT.blank())
                q.PROMPT = DTR.DFPROMPT.clip();
        } else {
            const std::string company = rt::upper(rt::clip(GLO.TRCINDICECIA.str()));
            // When the switch is on and TRCINDICECIA names a label, say Sucursal, that entry
            // starts already chosen, with the company's two bounds. Its CNS_ORDEN of 1 against the
            // 0 of the others brings it to the front in the descending sort after the loop.
            if (GLO.ACTIVAEMPRESTRUC && !company.empty() && company == rt::upper(field.label)) {
                q.CNS = 1;
                q.DESDE = GLO.CIA_TRC_D.str();
                q.HASTA = GLO.CIA_TRC_H.str();
                q.CNS_ORDEN = 1;
            }
        }
        queue.buffer = q;
        queue.add_sorted(ascending);
    }
    if (movement) queue.sort(descending);
}

bram::ClassificationListLook list_look(Flavour f) {
    bram::ClassificationListLook look;
    const bool payments = f == Flavour::Payments;
    look.key = payments ? "Tosk:WINCLACHQ" : "Tosk:WinClaMCNctl";
    look.title = payments ? "Clasificación de Cheques y/o Transferencias"
                          : "Selección de Campos de Clasificación del Movimiento ";
    look.module = "TOSK";
    look.layout =
        payments ? bram::ClassificationLayout::PromptFirst : bram::ClassificationLayout::NameFirst;
    look.continue_text = payments ? "Continuar" : "Continuar con Búsqueda";
    look.cancel_button = !payments;
    look.shows_employee = payments;
    return look;
}

// The list of GLO.QCL and its buttons.
struct ClassificationList : bram::ClassificationListWindow {
    const Flavour FLAVOUR;

    // The look is built from the argument and not from FLAVOUR, because the base class is
    // constructed before the member is set.
    explicit ClassificationList(Flavour f)
        : bram::ClassificationListWindow(list_look(f)), FLAVOUR(f) {}

    void offer() override { load(GLO.QCL, FLAVOUR); }

    // The queue is sorted again after the form because the condition builders walk it as it
    // stands, and that order becomes the order of the columns in the SQL. The directions must stay
    // those of load and form_look: ascending for payments, descending for the movement.
    void edit() override {
        if (FLAVOUR == Flavour::Payments) {
            FRMQCL();
            GLO.QCL.sort(ascending);
        } else {
            DEMLA::FRMQCLCTL();
            Reset(false);
            GLO.QCL.sort(descending);
        }
    }

    void proceed() override {
        Update();
        // Both results are blanked before anything else is decided, so a refusal for length leaves
        // them blank and not holding an earlier choice.
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        bool chosen = false;
        for (const QclEntry& e : GLO.QCL.entries()) chosen = chosen || e.CNS > 0;
        // Choosing nothing brings a notice but does not stop the flow. The payments then get a
        // blank condition and order, while the movement still gets its year, month and any
        // voucher.
        if (!chosen) {
            if (FLAVOUR == Flavour::Payments)
                rt::notice("No indicó la clasificación", "Atención");
            else
                rt::notice("No indicó la clasificación", "Revise", rt::Icon::Exclamation);
        }
        // The voucher in the QCBT buffer wins over the one in MOD. With both blank, the movement's
        // condition covers the whole period. The payments make no use of it.
        std::string voucher = MOD.QCBT.buffer.COMPROBANTE.clip();
        if (voucher.empty()) voucher = MOD.COMPROBANTE.clip();
        const ClassificationSql sql =
            FLAVOUR == Flavour::Payments
                ? payment_classification(GLO.QCL)
                : movement_classification(GLO.QCL, MOD.ANO_A.clip(), MOD.MES_M.clip(), voucher);
        // The lengths are tested before the globals are written, so an overlong text is refused
        // whole. A condition of 10039 characters passes and one of 10040 does not; the return
        // skips close(), so the window is not ended here.
        if (sql.condition.size() > 10039 || sql.order.size() > 1024) {
            refuse_too_long();
            return;
        }
        GLO.FILTRADO = sql.condition;
        GLO.ORDEN = sql.order;
        close(rt::kRequestCompleted);
    }
};

bram::ClassificationFormLook form_look(Flavour f) {
    bram::ClassificationFormLook look;
    const bool payments = f == Flavour::Payments;
    look.key = payments ? "TOSK:FrmQCL" : "Demla:FrmQCLctl";
    look.title = "Asignar Clasificación";
    look.module = "TOSK";
    look.spin_priority = !payments;
    look.nines_to = !payments;
    // This has to agree with the sort in ClassificationList::edit, or the form and the list would
    // put the same entries in different orders.
    look.sorts_before = payments ? ascending : descending;
    return look;
}

// The range form of one entry, the buffer of GLO.QCL.
struct RangeForm : bram::ClassificationRangeForm {
    const Flavour FLAVOUR;
    const Lookup LOOKUP;

    // The label comes from the buffer of GLO.QCL, so that buffer must hold the entry to edit
    // before the form is built. The lookup is worked out here and handed on because the base class
    // has to be told about a structure before LOOKUP is initialised.
    explicit RangeForm(Flavour f) : RangeForm(f, lookup_of(f, GLO.QCL.buffer.CLASIFICA.str())) {}
    RangeForm(Flavour f, Lookup l)
        : bram::ClassificationRangeForm(form_look(f), l == Lookup::Structure),
          FLAVOUR(f),
          LOOKUP(l) {}

    // The payroll period has no browse, as lookup_of gives None for it, so both lookup buttons are
    // hidden.
    void opened() override {
        if (FLAVOUR == Flavour::Movement &&
            rt::upper(GLO.QCL.buffer.CLASIFICA.clip()) == "PERIODO_N") {
            hide("?LookupDesde");
            hide("?LookupHasta");
        }
    }

    // Null for a structure and for None, the two cases in which found() reads no table either.
    rt::Table* table() override {
        switch (LOOKUP) {
            case Lookup::Concept:
                return &CPT;
            case Lookup::Trade:
                return &OFI;
            case Lookup::Employee:
                return &EMP;
            case Lookup::Bank:
                return &BCO;
            case Lookup::Labour:
                return &REL;
            case Lookup::ThirdParty:
            case Lookup::Nit:
                return &PRO;
            case Lookup::Account:
                return &PUC;
            case Lookup::Payroll:
                return &NOM;
            case Lookup::Entity:
                return &ESS;
            case Lookup::Code:
                return &PPR;
            case Lookup::Structure:
            case Lookup::None:
                break;
        }
        return nullptr;
    }

    // Each table case clears the record first, so that nothing of an earlier one stays in the key,
    // then fills the key and reads by it. After a successful read the table's buffer holds the
    // record of the typed bound.
    bool found(const std::string& value) override {
        switch (LOOKUP) {
            case Lookup::Concept:
                CPT.clear();
                CPT.CONCEPTO = value;
                return CPT.get(CPT.CPTLLAVE);
            case Lookup::Trade:
                OFI.clear();
                OFI.OFICIO = value;
                return OFI.get(OFI.OFILLAVE);
            case Lookup::Employee:
                EMP.clear();
                EMP.EMPLEADO = value;
                return EMP.get(EMP.EMPLLAVE);
            case Lookup::Bank:
                BCO.clear();
                BCO.BANCO = value;
                return BCO.get(BCO.BCOLLAVE);
            case Lookup::Labour:
                REL.clear();
                REL.REL_LABORAL = value;
                return REL.get(REL.RELLLAVE);
            case Lookup::ThirdParty:
            case Lookup::Nit:
                PRO.clear();
                PRO.IDTERCERO = value;
                return PRO.get(PRO.PROLLAVE);
            case Lookup::Account:
                PUC.clear();
                PUC.CUENTA = value;
                return PUC.get(PUC.PUCLLAVE);
            case Lookup::Payroll:
                NOM.clear();
                // The bound is the two codes joined, two characters each: 0102 is read as TIPO_NOM
                // 01 and CLASE_NOM 02. The order is the same in chosen() and in the joined columns
                // of the SQL condition, and the three must change together.
                NOM.TIPO_NOM = rt::sub(value, 1, 2);
                NOM.CLASE_NOM = rt::sub(value, 3, 2);
                return NOM.get(NOM.NOMLLAVE);
            case Lookup::Entity:
                ESS.clear();
                ESS.EMP_SS = value;
                return ESS.get(ESS.ESSLLAVE);
            case Lookup::Code:
                // The configuration by its number.
                PPR.clear();
                {
                    const double n = rt::to_number(value);
                    // The range is tested before the cast because converting a double that does
                    // not fit the 32-bit integer is undefined. Written as a negated test, it also
                    // refuses a NaN, for which both comparisons are false. So 0 and 2147483648 are
                    // refused, and a fraction is cut: 12.7 looks for 12.
                    if (!(n >= 1 && n <= 2147483647.0)) return false;
                    PPR.CNSPPR = static_cast<std::int32_t>(n);
                }
                return PPR.get(PPR.PPRLLAVE0);
            case Lookup::Structure:
            case Lookup::None:
                break;
        }
        // A structure code or a field with no lookup gets no check here; the base class learns
        // that the field is a structure from its constructor flag.
        return true;
    }

    // Reads the current buffer of the table that table() returns, so the result means something
    // only while that buffer holds the chosen record.
    std::string chosen() override {
        switch (LOOKUP) {
            case Lookup::Concept:
                return CPT.CONCEPTO.clip();
            case Lookup::Trade:
                return OFI.OFICIO.clip();
            case Lookup::Employee:
                return EMP.EMPLEADO.clip();
            case Lookup::Bank:
                return BCO.BANCO.clip();
            case Lookup::Labour:
                return REL.REL_LABORAL.clip();
            case Lookup::ThirdParty:
                return PRO.IDTERCERO.clip();
            case Lookup::Nit:
                return PRO.NIT.clip();
            case Lookup::Account:
                return PUC.CUENTA.clip();
            case Lookup::Payroll:
                return NOM.TIPO_NOM.clip() + NOM.CLASE_NOM.clip();
            case Lookup::Entity:
                return ESS.EMP_SS.clip();
            case Lookup::Code:
                return std::to_string(PPR.CNSPPR);
            case Lookup::Structure:
            case Lookup::None:
                break;
        }
        return {};
    }

    std::string browse_key(bool) override { return browse_of(LOOKUP, per_company()); }
};

int run_form(Flavour f) {
    RangeForm form(f);
    rt::global_response() = form.Run();
    return rt::global_response();
}

// The constant exists for its initialiser: the comma expression registers the four procedures
// during static initialisation, and true is merely its last operand. The lambdas drop the return
// values, so whoever calls by name reads the answer from the global response.
[[maybe_unused]] const bool exported_classification_windows =
    (rt::register_procedure("TOSK:WINCLACHQ", [] { WINCLACHQ(); }),
     rt::register_procedure("TOSK:FRMQCL", [] { FRMQCL(); }),
     rt::register_procedure("TOSK:WINCLAMCNCTL", [] { WINCLAMCNCTL(); }),
     rt::register_procedure("DEMLA:FRMQCLCTL", [] { DEMLA::FRMQCLCTL(); }), true);

}  // namespace

const std::vector<ClassificationField>& payment_classification_fields() {
    return kPaymentFields;
}

const std::vector<ClassificationField>& movement_classification_fields() {
    return kMovementFields;
}

// Walks the queue as it stands, without sorting it. An Area entry from 10 to 20 adds AREA >= 10
// AND AREA <= 20, each bound in the form FNSQLFMT gives it, and a further entry is joined with
// And. Both bounds are written even when blank. With nothing chosen, both texts come back blank.
ClassificationSql payment_classification(const rt::Queue<QclEntry>& queue) {
    ClassificationSql out;
    for (const QclEntry& e : queue.entries()) {
        if (e.CNS <= 0) continue;
        const std::string col = compared_column(e.CAMPO.str());
        if (col.empty()) continue;
        const std::string from = FNSQLFMT(e.DESDE.clip()), to = FNSQLFMT(e.HASTA.clip());
        out.condition += (out.condition.empty() ? "" : " And ") + col + " >= " + from + " AND " +
                         col + " <= " + to;
        // The employee filters but never orders.
        if (e.CLASIFICA.clip() != "Empleado")
            out.order += (out.order.empty() ? "" : ",") + order_columns(e.CAMPO.str());
    }
    return out;
}

ClassificationSql movement_classification(const rt::Queue<QclEntry>& queue, std::string_view year,
                                          std::string_view month, std::string_view voucher) {
    ClassificationSql out;
    // Year and month are written even when blank, so each later part can begin with AND without
    // asking whether it is the first.
    out.condition =
        " ANO = " + FNSQLFMT(rt::clip(year)) + " AND " + " MES = " + FNSQLFMT(rt::clip(month));
    if (!rt::clip(voucher).empty())
        out.condition += " AND  COMPROBANTE = " + FNSQLFMT(rt::clip(voucher));
    for (const QclEntry& e : queue.entries()) {
        if (e.CNS <= 0) continue;
        const std::string col = compared_column(e.CAMPO.str());
        if (col.empty()) continue;
        out.condition += " AND " + col + "  >= " + FNSQLFMT(e.DESDE.clip()) + " AND " + col +
                         " <= " + FNSQLFMT(e.HASTA.clip());
        // The employee orders here too, unlike in the payments. A Nomina entry compares the joined
        // columns above but adds TIPO_NOM,CLASE_NOM here.
        out.order += (out.order.empty() ? "" : ",") + order_columns(e.CAMPO.str());
    }
    return out;
}

void load_payment_classification(rt::Queue<QclEntry>& queue) {
    load(queue, Flavour::Payments);
}

void load_movement_classification(rt::Queue<QclEntry>& queue) {
    load(queue, Flavour::Movement);
}

std::string payment_classification_lookup(std::string_view label, bool per_company) {
    return browse_of(lookup_of(Flavour::Payments, label), per_company);
}

std::string movement_classification_lookup(std::string_view label, bool per_company) {
    return browse_of(lookup_of(Flavour::Movement, label), per_company);
}

bool WINCLACHQ() {
    ClassificationList window(Flavour::Payments);
    rt::global_response() = window.Run();
    return rt::global_response() == rt::kRequestCompleted;
}

int FRMQCL() {
    return run_form(Flavour::Payments);
}

void WINCLAMCNCTL() {
    ClassificationList window(Flavour::Movement);
    rt::global_response() = window.Run();
}

}  // namespace TOSK

namespace DEMLA {
// The unnamed namespace that holds run_form lies inside TOSK, so the qualified name reaches it,
// but only from this source.
int FRMQCLCTL() {
    return TOSK::run_form(TOSK::Flavour::Movement);
}
}  // namespace DEMLA

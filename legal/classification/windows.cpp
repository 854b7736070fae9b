// The classification windows of the cheques and transfers and of the accounting movement,
// their range forms with the lookups of the bounds, and the building of the condition and
// the order from GLO.QCL.
#include <optional>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "common/structure.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/bco.h"
#include "data/tables/cpt.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/nom.h"
#include "data/tables/ofi.h"
#include "data/tables/ppr.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "data/tables/rel.h"
#include "data/weplo.h"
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

bool structure_label(const std::string& upper_label) {
    for (const std::string& s : kStructureLabels)
        if (s == upper_label) return true;
    return false;
}

// A plain column name: letters, digits and underscores only.
bool plain_column(const std::string& c) {
    if (c.empty()) return false;
    for (char ch : c)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
    return true;
}

// The column an entry compares, upper-cased: one column, or the payroll's two columns
// joined by the engine's concatenation operator; blank when the text names neither.
std::string compared_column(const std::string& campo) {
    const std::string c = rt::upper(rt::trim(campo));
    const auto comma = c.find(',');
    if (comma == std::string::npos) return plain_column(c) ? c : std::string();
    const std::string a = rt::trim(c.substr(0, comma)), b = rt::trim(c.substr(comma + 1));
    if (!plain_column(a) || !plain_column(b)) return {};
    return a + data::concat_operator() + b;
}

// The order's column text: the column as written, upper-cased, without blanks.
std::string order_columns(const std::string& campo) {
    std::string out;
    for (char ch : rt::upper(rt::trim(campo)))
        if (ch != ' ') out += ch;
    return out;
}

bool ascending(const QclEntry& a, const QclEntry& b) {
    return a.CNS_ORDEN < b.CNS_ORDEN;
}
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

// The two windows' common shape: the list of GLO.QCL and its buttons.
struct ClassificationList : rt::Window {
    const Flavour FLAVOUR;
    weplo::Frame frame;

    explicit ClassificationList(Flavour f)
        : rt::Window(f == Flavour::Payments ? "Tosk:WINCLACHQ" : "Tosk:WinClaMCNctl",
                     f == Flavour::Payments
                         ? "Casificacion de Cheques y/o Transferencias"
                         : "Seleccion de Campos de Clasificacion del Movimiento "),
          FLAVOUR(f) {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab1", "Indicar Forma de Clasificacion").parent = "?Sheet1";
        auto& list = add(K::List, "?List");
        list.parent = "?Tab1";
        if (f == Flavour::Payments) {
            list.list.columns = {"Prioridad", "Prompt :", "", "Desde", "Hasta", ""};
            list.list.widths = {12, 160, 0, 80, 80, 160};
            list.list.row = [](std::size_t i) {
                const QclEntry& e = GLO.QCL.entry(static_cast<long>(i));
                return std::vector<std::string>{rt::screen_text(std::to_string(e.CNS), "@n3"),
                                                e.PROMPT.clip(),
                                                e.CLASIFICA.clip(),
                                                e.DESDE.clip(),
                                                e.HASTA.clip(),
                                                e.CAMPO.clip()};
            };
        } else {
            list.list.columns = {"Prioridad", "Nombre", "Desde", "Hasta", "", "Clasificacion"};
            list.list.widths = {12, 160, 80, 80, 160, 80};
            list.list.row = [](std::size_t i) {
                const QclEntry& e = GLO.QCL.entry(static_cast<long>(i));
                return std::vector<std::string>{rt::screen_text(std::to_string(e.CNS), "@n3"),
                                                e.PROMPT.clip(),
                                                e.DESDE.clip(),
                                                e.HASTA.clip(),
                                                e.CAMPO.clip(),
                                                e.CLASIFICA.clip()};
            };
        }
        list.list.count = [] { return static_cast<std::size_t>(GLO.QCL.records()); };
        list.list.fetch = [](std::size_t i) { GLO.QCL.get(static_cast<long>(i)); };
        add(K::Button, "?Indicar", "Indicar Clasificacion");
        add(K::Button, "?Continuar",
            f == Flavour::Payments ? "Continuar" : "Continuar con Busqueda");
        if (f == Flavour::Movement) add(K::Button, "?Cancelar", "Cancelar");
        if (f == Flavour::Payments) {
            auto& treg = add(K::Display, "?GLO:TREG");
            treg.var = rt::bind_var(GLO.TREG);
            auto& name = add(K::Display, "?GLO:NMBEMP");
            name.var = rt::bind_var(GLO.NMBEMP);
        }
    }

    bool Init() override {
        std::vector<std::string> secured = {"?Indicar", "?Continuar"};
        if (FLAVOUR == Flavour::Movement) secured.push_back("?Cancelar");
        if (!frame.open(*this, "TOSK", key(), secured)) return false;
        load(GLO.QCL, FLAVOUR);
        return true;
    }

    void indicate() {
        Update();
        const rt::Control* list = control("?List");
        const long row = list ? static_cast<long>(list->selected) : 0;
        if (row < 1 || row > GLO.QCL.records() || !GLO.QCL.get(row)) return;
        if (FLAVOUR == Flavour::Payments) {
            FRMQCL();
            GLO.QCL.sort(ascending);
        } else {
            DEMLA::FRMQCLCTL();
            Reset(false);
            GLO.QCL.sort(descending);
        }
        Display();
    }

    void proceed() {
        Update();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        bool chosen = false;
        for (const QclEntry& e : GLO.QCL.entries()) chosen = chosen || e.CNS > 0;
        if (!chosen) {
            if (FLAVOUR == Flavour::Payments)
                rt::notice("No Indico Clasificacion", "Atencion");
            else
                rt::notice("No Indico Clasificacion", "Revise", rt::Icon::Exclamation);
        }
        std::string voucher = MOD.QCBT.buffer.COMPROBANTE.clip();
        if (voucher.empty()) voucher = MOD.COMPROBANTE.clip();
        const ClassificationSql sql =
            FLAVOUR == Flavour::Payments
                ? payment_classification(GLO.QCL)
                : movement_classification(GLO.QCL, MOD.ANO_A.clip(), MOD.MES_M.clip(), voucher);
        if (sql.condition.size() > 10039 || sql.order.size() > 1024) {
            // A cut condition would select other rows.
            rt::notice(
                "La clasificación elegida es demasiado larga para una consulta: indique "
                "menos campos",
                "Revise", rt::Icon::Exclamation);
            close(rt::kRequestCancelled);
            return;
        }
        GLO.FILTRADO = sql.condition;
        GLO.ORDEN = sql.order;
        close(rt::kRequestCompleted);
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Indicar")
            indicate();
        else if (c.name == "?Continuar")
            proceed();
        else if (c.name == "?Cancelar")
            close(rt::kRequestCancelled);
    }
};

// The range form of one entry, the buffer of GLO.QCL.
struct RangeForm : rt::Window {
    const Flavour FLAVOUR;
    const Lookup LOOKUP;
    weplo::Frame frame;

    explicit RangeForm(Flavour f)
        : rt::Window(f == Flavour::Payments ? "TOSK:FrmQCL" : "Demla:FrmQCLctl",
                     "Asignar Clasificacion"),
          FLAVOUR(f),
          LOOKUP(lookup_of(f, GLO.QCL.buffer.CLASIFICA.str())) {
        using K = rt::ControlKind;
        QclEntry& q = GLO.QCL.buffer;
        add(K::Prompt, "?PromptClasifica", "Clasificacion :");
        auto& name = add(K::Display, "?QCL:CLASIFICA");
        name.picture = "@s20";
        name.var = rt::bind_var(q.CLASIFICA);
        add(K::Prompt, "?PromptCns", "Prioridad");
        auto& priority = add(f == Flavour::Payments ? K::Entry : K::Spin, "?QCL:CNS");
        priority.picture = "@n3";
        priority.var = rt::bind_var(q.CNS);
        auto& column = add(K::Display, "?QCL:CAMPO");
        column.picture = "@s40";
        column.var = rt::bind_var(q.CAMPO);
        add(K::Prompt, "?PromptDesde", "Desde");
        auto& from = add(K::Entry, "?QCL:DESDE");
        from.picture = "@s20";
        from.var = rt::bind_var(q.DESDE);
        add(K::Button, "?LookupDesde", "...");
        add(K::Prompt, "?PromptHasta", "Hasta");
        auto& to = add(K::Entry, "?QCL:HASTA");
        to.picture = "@s20";
        to.var = rt::bind_var(q.HASTA);
        add(K::Button, "?LookupHasta", "...");
        add(K::Button, "?Aceptar", "Aceptar");
        add(K::Button, "?Cancelar", "Cancelar");
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK", key(),
                        {"?QCL:DESDE", "?LookupDesde", "?QCL:HASTA", "?LookupHasta", "?Aceptar",
                         "?Cancelar"}))
            return false;
        const std::string label = rt::upper(GLO.QCL.buffer.CLASIFICA.clip());
        if (FLAVOUR == Flavour::Movement && label == "PERIODO_N") {
            hide("?LookupDesde");
            hide("?LookupHasta");
        }
        if (structure_label(label)) {
            // The buttons of a structure show only when the structure is defined.
            hide("?LookupDesde");
            hide("?LookupHasta");
            if (!VERDTR(GLO.QCL.buffer.CLASIFICA.clip(), 0).empty()) {
                GLO.QCL.buffer.IND_CIA = DTR.IND_CIA != 0 ? 1 : 0;
                hide("?LookupDesde", false);
                hide("?LookupHasta", false);
            }
        }
        return true;
    }

    bool per_company() const { return GLO.QCL.buffer.IND_CIA == 1; }

    rt::Table* table() {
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
            case Lookup::Structure:
                return per_company() ? static_cast<rt::Table*>(&DTX) : &DTS;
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
            case Lookup::None:
                break;
        }
        return nullptr;
    }

    void prime_structure(const std::string& value) {
        GLO.INDICE = GLO.QCL.buffer.CLASIFICA.clip();
        if (per_company()) {
            DTX.clear();
            DTX.COMPANIA = GLO.CIAUSR.clip();
            DTX.INDICE = GLO.QCL.buffer.CLASIFICA.clip();
            DTX.CODIGO = value;
        } else {
            DTS.clear();
            DTS.INDICE = GLO.QCL.buffer.CLASIFICA.clip();
            DTS.CODIGO = value;
        }
    }

    bool found(const std::string& value) {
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
            case Lookup::Structure:
                prime_structure(value);
                return per_company() ? DTX.get(DTX.DTXLLAVE) : DTS.get(DTS.DTSLLAVE);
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
                    if (!(n >= 1 && n <= 2147483647.0)) return false;
                    PPR.CNSPPR = static_cast<std::int32_t>(n);
                }
                return PPR.get(PPR.PPRLLAVE0);
            case Lookup::None:
                break;
        }
        return true;
    }

    std::string chosen() {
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
            case Lookup::Structure:
                return per_company() ? DTX.CODIGO.clip() : DTS.CODIGO.clip();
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
            case Lookup::None:
                break;
        }
        return {};
    }

    std::optional<std::string> browse() {
        const std::string key = browse_of(LOOKUP, per_company());
        if (key.empty()) return std::nullopt;
        rt::global_request() = rt::kSelectRecord;
        const int answer = run_outside_lookup(key);
        rt::global_response() = answer;
        if (answer != rt::kRequestCompleted) return std::nullopt;
        return chosen();
    }

    // A typed bound: kept when blank, not checked, or found; else the browse's pick. False
    // when the browse was cancelled (the entry gets the focus back).
    bool typed(rt::CString<21>& bound, const char* entry) {
        const std::string value = bound.clip();
        rt::Table* t = table();
        if (value.empty() || !t) return true;
        rt::OpenedHere opened(*t);
        if (found(value)) return true;
        if (auto picked = browse()) {
            bound = *picked;
            return true;
        }
        focus(entry);
        return false;
    }

    void button(rt::CString<21>& bound) {
        rt::Table* t = table();
        if (!t) return;
        rt::OpenedHere opened(*t);
        if (LOOKUP == Lookup::Structure) prime_structure(bound.clip());
        if (auto picked = browse()) bound = *picked;
    }

    void raise_to() {
        QclEntry& q = GLO.QCL.buffer;
        if (rt::compare_text(q.HASTA.str(), q.DESDE.str()) < 0) q.HASTA = q.DESDE.str();
    }

    void accept() {
        Update();
        QclEntry& q = GLO.QCL.buffer;
        q.CNS_ORDEN = q.CNS;
        q.CLASIFICA_COPIA = std::string(rt::first_chars(q.CLASIFICA.clip(), 20));
        if (FLAVOUR == Flavour::Movement && q.HASTA.blank()) q.HASTA = rt::all("9", 20);
        // Written back at its place, then moved to where its new key sorts (after the
        // entries of the same priority).
        const auto less = FLAVOUR == Flavour::Payments ? ascending : descending;
        if (GLO.QCL.put() && GLO.QCL.remove()) GLO.QCL.add_sorted(less);
        close(rt::kRequestCompleted);
    }

    void TakeAccepted(rt::Control& c) override {
        QclEntry& q = GLO.QCL.buffer;
        if (c.name == "?QCL:DESDE") {
            Update();
            if (!typed(q.DESDE, "?QCL:DESDE")) return;
            raise_to();
            Display();
        } else if (c.name == "?QCL:HASTA") {
            Update();
            typed(q.HASTA, "?QCL:HASTA");
            Display();
        } else if (c.name == "?LookupDesde") {
            Update();
            button(q.DESDE);
            raise_to();
            Display();
        } else if (c.name == "?LookupHasta") {
            Update();
            button(q.HASTA);
            Display();
        } else if (c.name == "?Aceptar") {
            accept();
        } else if (c.name == "?Cancelar") {
            close(rt::kRequestCancelled);
        } else {
            Update();
        }
    }
};

int run_form(Flavour f) {
    RangeForm form(f);
    rt::global_response() = form.Run();
    return rt::global_response();
}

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
int FRMQCLCTL() {
    return TOSK::run_form(TOSK::Flavour::Movement);
}
}  // namespace DEMLA

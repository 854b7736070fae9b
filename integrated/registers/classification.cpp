// The classification windows of the integrated return: the form of one classification row
// (its priority and range, the bounds checked against the field's master table), for the
// self-assessment fields of the generation and for the return-line fields of the export;
// and the window of the seventeen self-assessment fields that builds the generation's
// condition and order.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/classification/window.h"
#include "common/sql_literals.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/cnm.h"
#include "data/tables/ctb.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/ofi.h"
#include "data/tables/pro.h"
#include "data/tables/suc.h"
#include "data/tables/tnm.h"
#include "integrated/flatfile.h"
#include "integrated/registers.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSK4 {

namespace {

// What a classification's bound is checked in.
enum class Check {
    // No master table is consulted, and found() accepts the bound as typed.
    None,
    Branch,
    ThirdParty,
    Payroll,
    Trade,
    // Handled by the base form, which is told so through its constructor; the overrides below
    // return nothing for it.
    Structure,
    Employee,
    Type,
    Class,
    Contract
};

// The listed names are upper-cased here, but `name` is not: the caller must pass it upper-cased
// already.
bool one_of_registers_classification(const std::string& name,
                                     std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (name == rt::upper(n)) return true;
    }
    return false;
}

// Picks the master table from the row's classification name, ignoring case and trailing blanks.
// The same name can lead elsewhere on each form: "Sucursal" is a Structure on the self-assessment
// form and a Branch on the return-line form. A name in neither list, such as "Caja", gives None.
Check check_of(const std::string& classification, bool ama) {
    const std::string n = rt::upper(rt::clip(classification));
    if (ama) {
        if (n == "SUCURSAL AUTOLIQUIDACION") return Check::Branch;
        if (one_of_registers_classification(n, {"Nit", "Tercero"})) return Check::ThirdParty;
        if (n == "NOMINA") return Check::Payroll;
        if (n == "OFICIO") return Check::Trade;
        if (one_of_registers_classification(
                n, {"Area", "Depto", "CCosto", "Ubicacion", "Grupo", "Subgrupo", "Nivel",
                    "ClaseEmpleado", "Division", "SubDivision", "Proyecto", "Sucursal", "Seccion"}))
            return Check::Structure;
        if (n == "EMPLEADO") return Check::Employee;
        return Check::None;
    }
    if (n == "NOMINA") return Check::Payroll;
    if (n == "EMPLEADO") return Check::Employee;
    // The underscore matters: "TIPO_NOMINA" and "CLASE_NOMINA" have their own tables, while
    // "ClaseNomina" without it falls among the structures below.
    if (n == "TIPO_NOMINA") return Check::Type;
    if (n == "CLASE_NOMINA") return Check::Class;
    if (n == "SUCURSAL") return Check::Branch;
    if (n == "TP_CONTR") return Check::Contract;
    if (one_of_registers_classification(
            n, {"Area", "Ccosto", "ClaseEmpleado", "ClaseNomina", "ContratoTrabajo", "Depto",
                "Grupo", "Nivel", "Proyecto", "RelacionLaboral", "RelacionSindical", "Seccion",
                "Subgrupo", "SUC_CIA", "Ubicacion"}))
        return Check::Structure;
    return Check::None;
}

// One description serves both forms; the settings that depend on `ama` are where they differ, so a
// change to any other line affects both.
bram::ClassificationFormLook form_look(bool ama) {
    bram::ClassificationFormLook look;
    look.key = ama ? "Tosk4:FrmQCLAMA" : "Tosk4:FrmMUAQCL";
    look.title = ama ? "Registro de Asignación de Clasificación" : "Asignar Clasificación";
    look.module = "TOSK4";
    look.prompts_apart = false;
    look.shows_prompt = !ama;
    look.lookup_from = "?CallLookup";
    look.lookup_to = "?CallLookup:2";
    look.reads_definition = ama;
    look.views_without_rights = true;
    look.nines_to = ama;
    look.range_takes_priority = !ama;
    return look;
}

// The range form for one classification row. CHECK is fixed at construction and drives every
// override: which table is read, which browse opens and which field comes back. A new Check value
// needs a case in each of the switches.
struct QclForm : bram::ClassificationRangeForm {
    const bool AMA_FORM;
    const Check CHECK;

    // Reads the name from GLO.QCL's buffer, so the row to edit must be there before the form is
    // built. The check is worked out here and passed on because the base constructor needs it
    // before the CHECK member exists.
    explicit QclForm(bool ama) : QclForm(ama, check_of(GLO.QCL.buffer.CLASIFICA.str(), ama)) {}
    QclForm(bool ama, Check c)
        : bram::ClassificationRangeForm(form_look(ama), c == Check::Structure),
          AMA_FORM(ama),
          CHECK(c) {}

    // The table behind the bound, or null when there is none to offer, as for Structure and None.
    rt::Table* table() override {
        switch (CHECK) {
            case Check::Branch:
                return &SUC;
            case Check::ThirdParty:
                return &PRO;
            case Check::Payroll:
                return &NOM;
            case Check::Trade:
                return &OFI;
            case Check::Employee:
                return &EMP;
            case Check::Type:
                return &TNM;
            case Check::Class:
                return &CNM;
            case Check::Contract:
                return &CTB;
            case Check::Structure:
            case Check::None:
                break;
        }
        return nullptr;
    }

    // The kind's buffer holding the bound as its key.
    void prime(const std::string& bound) {
        // Clears the record before setting the key, so no other field of an earlier row remains.
        // This overwrites the table's shared buffer.
        switch (CHECK) {
            case Check::Branch:
                SUC.clear();
                SUC.SUCURSAL = bound;
                break;
            case Check::ThirdParty:
                PRO.clear();
                PRO.IDTERCERO = bound;
                break;
            case Check::Payroll:
                NOM.clear();
                // A payroll bound is type and class in one text, two characters each: "0102" gives
                // type "01" and class "02".
                NOM.TIPO_NOM = rt::sub(bound, 1, 2);
                NOM.CLASE_NOM = rt::sub(bound, 3, 2);
                break;
            case Check::Trade:
                OFI.clear();
                OFI.OFICIO = bound;
                break;
            case Check::Employee:
                EMP.clear();
                EMP.EMPLEADO = bound;
                break;
            case Check::Type:
                TNM.clear();
                TNM.TIPO_NOM = bound;
                break;
            case Check::Class:
                CNM.clear();
                CNM.CLASE_NOM = bound;
                break;
            case Check::Contract:
                CTB.clear();
                CTB.TP_CONTR = bound;
                break;
            case Check::Structure:
            case Check::None:
                break;
        }
    }

    // The typed bound in its master table.
    bool found(const std::string& bound) override {
        // The key must be in the buffer before the read, since get() looks up by the values it
        // holds.
        prime(bound);
        switch (CHECK) {
            case Check::Branch:
                return SUC.get(SUC.SUCLLAVE);
            case Check::ThirdParty:
                return PRO.get(PRO.PROLLAVE);
            case Check::Payroll:
                return NOM.get(NOM.NOMLLAVE);
            case Check::Trade:
                return OFI.get(OFI.OFILLAVE);
            case Check::Employee:
                return EMP.get(EMP.EMPLLAVE);
            case Check::Type:
                return TNM.get(TNM.TNMLLAVE);
            case Check::Class:
                return CNM.get(CNM.CNMLLAVE);
            case Check::Contract:
                return CTB.get(CTB.CTBLLAVE);
            case Check::Structure:
            case Check::None:
                break;
        }
        // Nothing to look up for these kinds, so the bound is not rejected here.
        return true;
    }

    // The browses that open at the bound: the branch's, the payroll type's and class's, the
    // contract's, and on the return-line form the employee's.
    void position(const std::string& bound) override {
        const bool at_bound = CHECK == Check::Branch || CHECK == Check::Type ||
                              CHECK == Check::Class || CHECK == Check::Contract ||
                              (CHECK == Check::Employee && !AMA_FORM);
        // For the other kinds the buffer is left as it stands, and the bound does not set where
        // the browse opens.
        if (at_bound) prime(bound);
    }

    // The flag is ignored: the browse depends on CHECK alone. The keys used by the self-assessment
    // checks also appear in ama_classification_browses, so change both together.
    std::string browse_key(bool) override {
        switch (CHECK) {
            case Check::Branch:
                return "BENO1:BRWSUC";
            case Check::ThirdParty:
                return "XOBE0:BRWPRO";
            case Check::Payroll:
                return "NOM:SLCNOM";
            case Check::Trade:
                return "COMUN:BRWOFI";
            case Check::Employee:
                return "FRN2:SLCEMP";
            case Check::Type:
                return "NOM:BRWTNM";
            case Check::Class:
                return "NOM:BRWCNMN";
            case Check::Contract:
                return "TIRPA:BRWCTB";
            case Check::Structure:
            case Check::None:
                break;
        }
        return {};
    }

    // Reads the answer from the table's buffer, so it must be called while the buffer still holds
    // the selected row. For a payroll it joins type and class in the order prime() splits them.
    std::string chosen() override {
        switch (CHECK) {
            case Check::Branch:
                return SUC.SUCURSAL.clip();
            case Check::ThirdParty:
                return PRO.IDTERCERO.clip();
            case Check::Payroll:
                return NOM.TIPO_NOM.clip() + NOM.CLASE_NOM.clip();
            case Check::Trade:
                return OFI.OFICIO.clip();
            case Check::Employee:
                return EMP.EMPLEADO.clip();
            case Check::Type:
                return TNM.TIPO_NOM.clip();
            case Check::Class:
                return CNM.CLASE_NOM.clip();
            case Check::Contract:
                return CTB.TP_CONTR.clip();
            case Check::Structure:
            case Check::None:
                break;
        }
        return {};
    }
};

}  // namespace

// The seventeen self-assessment fields a generation may be restricted to.
const std::vector<AmaClassificationField>& ama_classification_fields() {
    // The list order is the order of the window's rows. The names must also suit check_of, which
    // matches them by text: a renamed field would drop to None and lose its table check.
    static const std::vector<AmaClassificationField> fields{
        {"Empleado", "AMA.EMPLEADO"},
        {"Area", "AMA.AREA"},
        {"Depto", "AMA.DPTO"},
        {"CCosto", "AMA.CCOSTO"},
        {"Oficio", "AMA.OFICIO"},
        {"Ubicacion", "AMA.UBICACION"},
        {"Grupo", "AMA.GRUPO"},
        {"Subgrupo", "AMA.SUBGRUPO"},
        {"Nomina", "AMA.TIPO_NOM,AMA.CLASE_NOM"},
        {"Caja", "AMA.CDG_CCF"},
        {"Seccion", "AMA.SECCION"},
        {"Sucursal", "AMA.SUC_CIA"},
        {"Sucursal Autoliquidacion", "AMA.SUCURSAL"},
        {"Nivel", "AMA.NIVEL"},
        {"Division", "AMA.DIVISION"},
        {"SubDivision", "AMA.SUBDIVISION"},
        {"Proyecto", "AMA.PROYECTO"},
    };
    return fields;
}

std::vector<std::string> ama_classification_browses() {
    return {"BENO1:BRWSUC", "XOBE0:BRWPRO", "NOM:SLCNOM", "COMUN:BRWOFI",
            "XOBE0:BRWDTS", "XOBE0:BRWDTX", "FRN2:SLCEMP"};
}

namespace {

// Sorts on CNS_ORDEN, whereas CNS is the field tested to see whether a row takes part.
bool by_priority(const QclEntry& a, const QclEntry& b) {
    return a.CNS_ORDEN < b.CNS_ORDEN;
}

bram::ClassificationListLook list_look() {
    bram::ClassificationListLook look;
    look.key = "Tosk4:WinClaAMA";
    look.title = "Selección de Campos de Clasificación";
    look.module = "TOSK4";
    look.tab = "?Tab:1";
    look.layout = bram::ClassificationLayout::ClassificationFirst;
    look.continue_text = "Continuar con Proceso";
    return look;
}

// The selection window over GLO.QCL: offer() fills the queue, edit() changes one row and re-sorts,
// proceed() turns the rows into the global texts. Only proceed() writes those texts, so leaving by
// another way keeps their earlier values.
struct Winclaama : bram::ClassificationListWindow {
    Winclaama() : bram::ClassificationListWindow(list_look()) {}

    // Every opening starts from the seventeen rows without priority or range.
    void offer() override {
        // The queue is global and shared with the row form, so whatever an earlier window left is
        // dropped first.
        GLO.QCL.free();
        for (const AmaClassificationField& f : ama_classification_fields()) {
            GLO.QCL.buffer = QclEntry{};
            GLO.QCL.buffer.CLASIFICA = f.classification;
            GLO.QCL.buffer.CAMPO = f.column;
            GLO.QCL.buffer.CLASIFICA_COPIA = f.classification;
            GLO.QCL.add();
        }
    }

    void edit() override {
        // The form works on the row in the queue's buffer. Sorting afterwards matters beyond
        // display, because ama_classification takes the columns in queue order.
        FRMQCLAMA();
        GLO.QCL.sort(by_priority);
    }

    void proceed() override {
        Update();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        // Decides only whether the notice appears; the texts are still built and the window
        // completes. With no priority given the condition comes out empty and restricts nothing.
        const bool any = std::any_of(GLO.QCL.entries().begin(), GLO.QCL.entries().end(),
                                     [](const QclEntry& e) { return e.CNS > 0; });
        if (!any) rt::notice("No indicó la clasificación", "Atención", rt::Icon::Exclamation);
        std::string filter, order;
        ama_classification(filter, order);
        GLO.FILTRADO = filter;
        GLO.ORDEN = order;
        close(rt::kRequestCompleted);
    }
};

}  // namespace

// Walks the queue as currently sorted, so the first row by priority gives the leading sort column.
// Both arguments are overwritten, not appended to.
void ama_classification(std::string& filter, std::string& order) {
    filter.clear();
    order.clear();
    for (const QclEntry& e : GLO.QCL.entries()) {
        if (e.CNS <= 0) continue;
        const std::string column = rt::upper(e.CAMPO.clip());
        // Keeps the comma of a composite column, so type and class sort as two separate keys.
        order += (order.empty() ? "" : ",") + column;
        // Only the composite column (payroll type and class) is joined into one text; the
        // range's literals keep any comma they hold.
        const std::string joined = rt::replace_all(column, ",", data::concat_operator());
        // Both ends are inclusive. AMA.AREA from A1 to A9 gives AMA.AREA >= A1 AND AMA.AREA <= A9,
        // with the bounds written as SQL literals. Payroll compares type and class as one joined
        // text, so "0102" is matched whole and not column by column.
        filter += (filter.empty() ? "" : " AND ") + joined + " >=  " + FNSQLFMT(e.DESDE.clip()) +
                  " AND " + joined + " <= " + FNSQLFMT(e.HASTA.clip());
    }
    order += ",AMA.EMPLEADO,AMA.SERVICIO";
}

// Expects the row in GLO.QCL's buffer, as the constructor picks the check from it.
void FRMQCLAMA() {
    QclForm f(true);
    f.Run();
}

// The return-line counterpart: same form and same buffer, but with its own name list, look and
// employee positioning.
void FRMMUAQCL() {
    QclForm f(false);
    f.Run();
}

int WINCLAAMA() {
    Winclaama w;
    // The answer is stored globally as well as returned, so callers that read either see the same
    // result.
    rt::global_response() = w.Run();
    return rt::global_response();
}

}  // namespace TOSK4

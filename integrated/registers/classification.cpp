// The classification windows of the integrated return: the form of one classification row
// (its priority and range, the bounds checked against the field's master table), for the
// self-assessment fields of the generation and for the return-line fields of the export;
// and the window of the seventeen self-assessment fields that builds the generation's
// condition and order.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "common/structure.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cnm.h"
#include "data/tables/ctb.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/ofi.h"
#include "data/tables/pro.h"
#include "data/tables/suc.h"
#include "data/tables/tnm.h"
#include "data/weplo.h"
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
    None,
    Branch,
    ThirdParty,
    Payroll,
    Trade,
    Structure,
    Employee,
    Type,
    Class,
    Contract
};

bool one_of_registers_classification(const std::string& name,
                                     std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (name == rt::upper(n)) return true;
    }
    return false;
}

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

struct QclForm : rt::Window {
    const bool AMA_FORM;
    const Check CHECK;
    weplo::Frame frame;

    explicit QclForm(bool ama)
        : rt::Window(ama ? "Tosk4:FrmQCLAMA" : "Tosk4:FrmMUAQCL",
                     ama ? "Registro de Asignacion de Clasificacion" : "Asignar Clasificación"),
          AMA_FORM(ama),
          CHECK(check_of(GLO.QCL.buffer.CLASIFICA.str(), ama)) {
        using K = rt::ControlKind;
        QclEntry& q = GLO.QCL.buffer;
        auto& name = add(K::Display, "?QCL:CLASIFICA", "Clasificacion :");
        name.var = rt::bind_var(q.CLASIFICA);
        auto& priority = add(K::Entry, "?QCL:CNS", "Prioridad");
        priority.picture = "@n3";
        priority.var = rt::bind_var(q.CNS);
        if (ama) {
            add(K::Display, "?QCL:CAMPO").var = rt::bind_var(q.CAMPO);
        } else {
            add(K::Display, "?QCL:PROMPT").var = rt::bind_var(q.PROMPT);
        }
        auto& from = add(K::Entry, "?QCL:DESDE", "Desde");
        from.picture = "@s20";
        from.var = rt::bind_var(q.DESDE);
        add(K::Button, "?CallLookup", "...");
        auto& to = add(K::Entry, "?QCL:HASTA", "Hasta");
        to.picture = "@s20";
        to.var = rt::bind_var(q.HASTA);
        add(K::Button, "?CallLookup:2", "...");
        add(K::Button, "?Aceptar", "Aceptar");
        add(K::Button, "?Cancelar", "Cancelar");
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK4", key(),
                        {"?QCL:DESDE", "?CallLookup", "?QCL:HASTA", "?CallLookup:2", "?Aceptar",
                         "?Cancelar"})) {
            return false;
        }
        if (AMA_FORM && CHECK == Check::Structure) {
            // A dimension the structure does not define gets no lookup buttons.
            hide("?CallLookup");
            hide("?CallLookup:2");
            if (!VERDTR(GLO.QCL.buffer.CLASIFICA.clip(), 0).empty()) {
                GLO.QCL.buffer.IND_CIA = DTR.IND_CIA != 0 ? 1 : 0;
                hide("?CallLookup", false);
                hide("?CallLookup:2", false);
            }
        }
        return true;
    }

    // The browse of the field in select mode; the value taken back, none when cancelled.
    std::optional<std::string> browse(const std::string& bound) {
        const char* key = nullptr;
        switch (CHECK) {
            case Check::Branch:
                SUC.clear();
                SUC.SUCURSAL = bound;
                key = "BENO1:BRWSUC";
                break;
            case Check::ThirdParty:
                key = "XOBE0:BRWPRO";
                break;
            case Check::Payroll:
                key = "NOM:SLCNOM";
                break;
            case Check::Trade:
                key = "COMUN:BRWOFI";
                break;
            case Check::Structure:
                GLO.INDICE = GLO.QCL.buffer.CLASIFICA.clip();
                prime_structure(bound);
                key = GLO.QCL.buffer.IND_CIA ? "XOBE0:BRWDTX" : "XOBE0:BRWDTS";
                break;
            case Check::Employee:
                if (!AMA_FORM) {
                    EMP.clear();
                    EMP.EMPLEADO = bound;
                }
                key = "FRN2:SLCEMP";
                break;
            case Check::Type:
                TNM.clear();
                TNM.TIPO_NOM = bound;
                key = "NOM:BRWTNM";
                break;
            case Check::Class:
                CNM.clear();
                CNM.CLASE_NOM = bound;
                key = "NOM:BRWCNMN";
                break;
            case Check::Contract:
                CTB.clear();
                CTB.TP_CONTR = bound;
                key = "TIRPA:BRWCTB";
                break;
            case Check::None:
                return std::nullopt;
        }
        const int answer = rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord,
                                                [key] { run_outside_lookup(key); });
        if (answer != rt::kRequestCompleted) return std::nullopt;
        switch (CHECK) {
            case Check::Branch:
                return SUC.SUCURSAL.clip();
            case Check::ThirdParty:
                return PRO.IDTERCERO.clip();
            case Check::Payroll:
                return NOM.TIPO_NOM.clip() + NOM.CLASE_NOM.clip();
            case Check::Trade:
                return OFI.OFICIO.clip();
            case Check::Structure:
                return GLO.QCL.buffer.IND_CIA ? DTX.CODIGO.clip() : DTS.CODIGO.clip();
            case Check::Employee:
                return EMP.EMPLEADO.clip();
            case Check::Type:
                return TNM.TIPO_NOM.clip();
            case Check::Class:
                return CNM.CLASE_NOM.clip();
            case Check::Contract:
                return CTB.TP_CONTR.clip();
            case Check::None:
                break;
        }
        return std::nullopt;
    }

    // The structure code's buffer primed for the dimension: per company in DTX (the user's
    // company), else in DTS.
    void prime_structure(const std::string& bound) {
        if (GLO.QCL.buffer.IND_CIA) {
            DTX.clear();
            DTX.COMPANIA = GLO.CIAUSR.clip();
            DTX.INDICE = GLO.QCL.buffer.CLASIFICA.clip();
            DTX.CODIGO = bound;
        } else {
            DTS.clear();
            DTS.INDICE = GLO.QCL.buffer.CLASIFICA.clip();
            DTS.CODIGO = bound;
        }
    }

    // The typed bound in its master table.
    bool found(const std::string& bound) {
        switch (CHECK) {
            case Check::Branch: {
                rt::OpenedHere t(SUC);
                SUC.clear();
                SUC.SUCURSAL = bound;
                return SUC.get(SUC.SUCLLAVE);
            }
            case Check::ThirdParty: {
                rt::OpenedHere t(PRO);
                PRO.clear();
                PRO.IDTERCERO = bound;
                return PRO.get(PRO.PROLLAVE);
            }
            case Check::Payroll: {
                rt::OpenedHere t(NOM);
                NOM.clear();
                NOM.TIPO_NOM = rt::sub(bound, 1, 2);
                NOM.CLASE_NOM = rt::sub(bound, 3, 2);
                return NOM.get(NOM.NOMLLAVE);
            }
            case Check::Trade: {
                rt::OpenedHere t(OFI);
                OFI.clear();
                OFI.OFICIO = bound;
                return OFI.get(OFI.OFILLAVE);
            }
            case Check::Structure: {
                GLO.INDICE = GLO.QCL.buffer.CLASIFICA.clip();
                prime_structure(bound);
                if (GLO.QCL.buffer.IND_CIA) {
                    rt::OpenedHere t(DTX);
                    return DTX.get(DTX.DTXLLAVE);
                }
                rt::OpenedHere t(DTS);
                return DTS.get(DTS.DTSLLAVE);
            }
            case Check::Employee: {
                rt::OpenedHere t(EMP);
                EMP.clear();
                EMP.EMPLEADO = bound;
                return EMP.get(EMP.EMPLLAVE);
            }
            case Check::Type: {
                rt::OpenedHere t(TNM);
                TNM.clear();
                TNM.TIPO_NOM = bound;
                return TNM.get(TNM.TNMLLAVE);
            }
            case Check::Class: {
                rt::OpenedHere t(CNM);
                CNM.clear();
                CNM.CLASE_NOM = bound;
                return CNM.get(CNM.CNMLLAVE);
            }
            case Check::Contract: {
                rt::OpenedHere t(CTB);
                CTB.clear();
                CTB.TP_CONTR = bound;
                return CTB.get(CTB.CTBLLAVE);
            }
            case Check::None:
                break;
        }
        return true;
    }

    // A typed bound: kept when blank or found, else the browse's pick; false when the
    // browse was cancelled (the entry selected again, the rest of the event skipped).
    bool typed(rt::CString<21>& bound, const char* entry) {
        const std::string b = bound.clip();
        if (b.empty() || CHECK == Check::None || found(b)) return true;
        rt::OpenedHere t(browse_table());
        if (auto picked = browse(b)) {
            bound = *picked;
            return true;
        }
        focus(entry);
        return false;
    }

    rt::Table& browse_table() {
        switch (CHECK) {
            case Check::Branch:
                return SUC;
            case Check::ThirdParty:
                return PRO;
            case Check::Payroll:
                return NOM;
            case Check::Trade:
                return OFI;
            case Check::Structure:
                return GLO.QCL.buffer.IND_CIA ? static_cast<rt::Table&>(DTX)
                                              : static_cast<rt::Table&>(DTS);
            case Check::Employee:
                return EMP;
            case Check::Type:
                return TNM;
            case Check::Class:
                return CNM;
            case Check::Contract:
                return CTB;
            case Check::None:
                break;
        }
        return SUC;
    }

    void desde_rule() {
        QclEntry& q = GLO.QCL.buffer;
        if (rt::compare_text(q.HASTA.str(), q.DESDE.str()) < 0) q.HASTA = q.DESDE.str();
    }

    void TakeAccepted(rt::Control& c) override {
        QclEntry& q = GLO.QCL.buffer;
        const std::string n = rt::upper(c.name);
        if (n == "?QCL:DESDE") {
            Update();
            if (!typed(q.DESDE, "?QCL:DESDE")) return;
            desde_rule();
            Display();
        } else if (n == "?QCL:HASTA") {
            Update();
            if (!typed(q.HASTA, "?QCL:HASTA")) return;
            Display();
        } else if (n == "?CALLLOOKUP" || n == "?CALLLOOKUP:2") {
            Update();
            rt::CString<21>& bound = n == "?CALLLOOKUP" ? q.DESDE : q.HASTA;
            if (CHECK != Check::None) {
                rt::OpenedHere t(browse_table());
                if (auto picked = browse(bound.clip())) bound = *picked;
            }
            if (n == "?CALLLOOKUP") desde_rule();
            Display();
        } else if (n == "?ACEPTAR") {
            Update();
            q.CNS_ORDEN = q.CNS;
            q.CLASIFICA_COPIA = std::string(rt::first_chars(q.CLASIFICA.clip(), 20));
            if (AMA_FORM) {
                if (q.HASTA.blank()) q.HASTA = rt::all("9", 20);
            } else if (!q.DESDE.blank() && !q.HASTA.blank() && q.CNS == 0) {
                q.CNS = 1;
            }
            GLO.QCL.put();
            close(rt::kRequestCompleted);
        } else if (n == "?CANCELAR") {
            close(rt::kRequestCancelled);
        } else {
            Update();
        }
    }
};

}  // namespace

// The seventeen self-assessment fields a generation may be restricted to.
const std::vector<AmaClassificationField>& ama_classification_fields() {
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

struct Winclaama : rt::Window {
    weplo::Frame frame;
    Winclaama() : rt::Window("Tosk4:WinClaAMA", "Seleccion de Campos de Clasificacion") {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:1", "Indicar Forma de Clasificacion").parent = "?Sheet1";
        auto& list = add(K::List, "?List");
        list.parent = "?Tab:1";
        list.list.columns = {"Prioridad", "Clasificacion", "Desde", "Hasta", ""};
        list.list.count = [] { return static_cast<std::size_t>(GLO.QCL.records()); };
        list.list.row = [](std::size_t i) {
            const QclEntry& e = GLO.QCL.entry(static_cast<long>(i));
            return std::vector<std::string>{std::to_string(e.CNS), e.CLASIFICA.clip(),
                                            e.DESDE.clip(), e.HASTA.clip(), e.CAMPO.clip()};
        };
        list.list.fetch = [](std::size_t i) { GLO.QCL.get(static_cast<long>(i)); };
        add(K::Button, "?Indicar", "Indicar Clasificacion");
        add(K::Button, "?Continuar", "Continuar con Proceso");
        add(K::Button, "?Cancelar", "Cancelar");
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK4", key(), {"?Indicar", "?Continuar", "?Cancelar"}))
            return false;
        // Every opening starts from the seventeen rows without priority or range.
        GLO.QCL.free();
        for (const AmaClassificationField& f : ama_classification_fields()) {
            GLO.QCL.buffer = QclEntry{};
            GLO.QCL.buffer.CLASIFICA = f.classification;
            GLO.QCL.buffer.CAMPO = f.column;
            GLO.QCL.buffer.CLASIFICA_COPIA = f.classification;
            GLO.QCL.add();
        }
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        const std::string n = rt::upper(c.name);
        if (n == "?INDICAR") {
            Update();
            rt::Control* list = control("?List");
            const long row = list ? static_cast<long>(list->selected) : 0;
            if (row > 0 && row <= GLO.QCL.records() && GLO.QCL.get(row)) FRMQCLAMA();
            GLO.QCL.sort(
                [](const QclEntry& a, const QclEntry& b) { return a.CNS_ORDEN < b.CNS_ORDEN; });
            Display();
        } else if (n == "?CONTINUAR") {
            Update();
            GLO.FILTRADO = "";
            GLO.ORDEN = "";
            const bool any = std::any_of(GLO.QCL.entries().begin(), GLO.QCL.entries().end(),
                                         [](const QclEntry& e) { return e.CNS > 0; });
            if (!any) {
                rt::notice("No Indico Clasificacion", "!Atencion", rt::Icon::Exclamation);
            }
            std::string filter, order;
            ama_classification(filter, order);
            GLO.FILTRADO = filter;
            GLO.ORDEN = order;
            close(rt::kRequestCompleted);
        } else if (n == "?CANCELAR") {
            close(rt::kRequestCancelled);
        }
    }
};

}  // namespace

void ama_classification(std::string& filter, std::string& order) {
    filter.clear();
    order.clear();
    for (const QclEntry& e : GLO.QCL.entries()) {
        if (e.CNS <= 0) continue;
        const std::string column = rt::upper(e.CAMPO.clip());
        order += (order.empty() ? "" : ",") + column;
        // Only the composite column (payroll type and class) is joined into one text; the
        // range's literals keep any comma they hold.
        const std::string joined = rt::replace_all(column, ",", data::concat_operator());
        filter += (filter.empty() ? "" : " AND ") + joined + " >=  " + FNSQLFMT(e.DESDE.clip()) +
                  " AND " + joined + " <= " + FNSQLFMT(e.HASTA.clip());
    }
    order += ",AMA.EMPLEADO,AMA.SERVICIO";
}

void FRMQCLAMA() {
    QclForm f(true);
    f.Run();
}

void FRMMUAQCL() {
    QclForm f(false);
    f.Run();
}

int WINCLAAMA() {
    Winclaama w;
    rt::global_response() = w.Run();
    return rt::global_response();
}

}  // namespace TOSK4

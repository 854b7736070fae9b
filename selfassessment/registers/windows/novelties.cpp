// The social-security novelties of one employee for the period: the list, its form with
// the administrator, branch and service of the entity settings, and the list of the
// service's novelty codes.
#include <string>

#include "common/trace.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/snv.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/month_novelties.h"
#include "selfassessment/registers/windows/framed.h"
#include "selfassessment/registers/windows/registers.h"

namespace {

// Puts a code in one form for comparing, without padding or letter case: "ing " and "ING" come out
// equal.
std::string up_windows_novelties(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// The employee's fields a new novelty copies.
const char* const kWindowsNoveltiesEmployeeCopies[] = {
    "TIPO_NOM", "CLASE_NOM", "REL_LABORAL", "REL_SINDICAL",   "GRUPO",      "SUBGRUPO",
    "AREA",     "OFICIO",    "DPTO",        "CCOSTO",         "CDG_CCF",    "UBICACION",
    "NIVEL",    "SECCION",   "SUC_CIA",     "CLASE_EMP",      "DIVISION",   "SUBDIVISION",
    "PROYECTO", "PRODUCTO",  "TP_CONTR",    "TIPO_COTIZANTE", "NROCONTRATO"};

// Edits the NVS buffer directly, since the entries are bound to its fields. The person comes from
// EMP and the period from GLO and CAT, as the list left them. Accepting the administrator settles
// branch, service and salary, and that service in turn limits the codes that can be chosen.
struct NoveltyForm : QIRNA::FramedForm {
    NoveltyForm()
        : QIRNA::FramedForm("beno2:FrmNVSemp",
                            "Registro de Novedades de Seguridad Social por Empleado", NVS) {
        insert_text = "Insertando Novedades de Seguridad Social por";
        change_text = "Cambiando Novedades de Seguridad Social por";
        add(rt::ControlKind::Display, "?GLO:ANO").var = rt::bind_var(GLO.ANO);
        add(rt::ControlKind::Display, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(rt::ControlKind::Display, "?EMP:EMPLEADO").var = rt::bind_var(EMP.EMPLEADO);
        add(rt::ControlKind::Display, "?EMP:APELLIDO").var = rt::bind_var(EMP.APELLIDO);
        add(rt::ControlKind::Display, "?EMP:NOMBRE").var = rt::bind_var(EMP.NOMBRE);
        add(rt::ControlKind::Display, "?NVS:SALARIO").var = rt::bind_var(NVS.SALARIO);
        entry("?NVS:CCOSTO", "Centro de Costo :", rt::bind_var(NVS.CCOSTO));
        entry("?NVS:CDG_CCF", "Caja de Compensación :", rt::bind_var(NVS.CDG_CCF));
        entry("?NVS:EMP_SS", "Entidad Administradora :", rt::bind_var(NVS.EMP_SS));
        add(rt::ControlKind::Button, "?CallLookup", "...");
        entry("?NVS:SUCURSAL", "Sucursal :", rt::bind_var(NVS.SUCURSAL));
        entry("?NVS:SERVICIO", "Servicio:", rt::bind_var(NVS.SERVICIO));
        entry("?NVS:COD_NOVEDAD", "Novedad :", rt::bind_var(NVS.COD_NOVEDAD));
        add(rt::ControlKind::Button, "?CallLookup:2", "...");
        entry("?NVS:F_INI", "Fecha de Iniciación :", rt::bind_var(NVS.F_INI)).picture = "@d6";
        add(rt::ControlKind::Button, "?Calendar", "...");
        entry("?NVS:DIAS", "Número de Días :", rt::bind_var(NVS.DIAS)).picture = "@n-4";
        entry("?NVS:N_INCEG", "Numero Incapacidad E.G. :", rt::bind_var(NVS.N_INCEG)).picture =
            "@s7";
        entry("?NVS:N_LICMAT", "Numero Licencia Maternidad :", rt::bind_var(NVS.N_LICMAT)).picture =
            "@s7";
        entry("?NVS:VALOR", "Valor :", rt::bind_var(NVS.VALOR)).picture = "@n-15.2";
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        secured = {"?NVS:EMP_SS", "?CallLookup", "?NVS:COD_NOVEDAD", "?CallLookup:2", "?OK"};
    }
    // Adds the prompt under a derived name, "?NVS:DIAS:Prompt" for "?NVS:DIAS", and returns the
    // entry so that the caller can set its picture in the same statement.
    rt::Control& entry(const char* name, const char* prompt, rt::Binding b) {
        add(rt::ControlKind::Prompt, std::string(name) + ":Prompt", prompt);
        auto& c = add(rt::ControlKind::Entry, name);
        c.var = std::move(b);
        return c;
    }

    // Fills a new row before the user sees it. EMP must still hold the list's employee, because
    // the document, the code and the organisational fields are copied from that buffer.
    bool PrimeRecord() override {
        NVS.ANO = GLO.ANO.clip();
        NVS.MES = GLO.MES.clip();
        NVS.DOCTO_IDENT = EMP.DOCTO_IDENT.clip();
        // The novelty starts on the period's first date unless the user enters another.
        NVS.F_INI = CAT.F_INI;
        BENO2::copy_employee_organisation();
        NVS.USUARIO = GLO.USUARIO.clip();
        NVS.EMPLEADO = EMP.EMPLEADO.clip();
        // The period's calendar and form type: every loader of the run selects by them.
        NVS.CNSCAT = CAT.CNSCAT != 0 ? CAT.CNSCAT : QIRNA::MOD.CNSCAT;
        // As with the number above, CAT comes first and the value kept in QIRNA::MOD is the
        // fallback: CNSCAT 0 in CAT and 120 in MOD gives 120.
        NVS.TIPO_PLANILLA = !CAT.TIPO_PLANILLA.blank() ? CAT.TIPO_PLANILLA.clip()
                                                       : QIRNA::MOD.GIN.TIPO_PLANILLA.clip();
        return true;
    }

    bool Init() override {
        if (!QIRNA::FramedForm::Init()) return false;
        // An existing row already has its service and code, so SER and NPS are placed on them.
        // CodeList filters by SER.SERVICIO and would otherwise compare with whatever service was
        // read last. On an insert, entity() does the same for SER.
        if (request == rt::kChangeRecord) {
            SER.clear();
            SER.SERVICIO = NVS.SERVICIO.clip();
            // A failed read still has the searched key in the buffer; clearing it leaves no
            // half-filled row that looks found.
            if (!SER.get(SER.SERLLAVE)) SER.clear();
            NPS.clear();
            NPS.SERVICIO = NVS.SERVICIO.clip();
            NPS.COD_NOVEDAD = NVS.COD_NOVEDAD.clip();
            if (!NPS.get(NPS.NPSLLAVE)) NPS.clear();
        }
        return true;
    }

    // Reads ESE by identity document and service. On success the row stays in the buffer, and
    // entity() takes the salary from it.
    bool affiliated() {
        ESE.DOCTO_IDENT = NVS.DOCTO_IDENT.clip();
        ESE.SERVICIO = NVS.SERVICIO.clip();
        return ESE.get(ESE.ESELLAVE);
    }

    // Runs the outside list as a selection. True means a row was chosen, and the caller then reads
    // it from the ESV buffer.
    bool esv_lookup() {
        return rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, [] {
                   run_outside_lookup("BENO1:BRWESV");
               }) == rt::kRequestCompleted;
    }

    // The administrator, branch and service; false stops the acceptance.
    bool entity(bool button) {
        // Loading the form's values first makes the copy back below harmless: with the
        // administrator blank and no button pressed, branch and service return unchanged.
        ESV.SUCURSAL = NVS.SUCURSAL.clip();
        ESV.SERVICIO = NVS.SERVICIO.clip();
        ESV.EMP_SS = NVS.EMP_SS.clip();
        // The button opens the list even when the code typed is valid, and cancelling it leaves
        // the administrator as it was.
        if (button) {
            if (esv_lookup()) NVS.EMP_SS = ESV.EMP_SS.clip();
        } else if (!NVS.EMP_SS.blank()) {
            // A typed administrator must exist together with its branch and service. If the three
            // do not match a row, the user has to choose one or go back to the field.
            if (!ESV.get(ESV.ESVLLAVE)) {
                if (!esv_lookup()) {
                    focus("?NVS:EMP_SS");
                    return false;
                }
                NVS.EMP_SS = ESV.EMP_SS.clip();
            }
        }
        // Branch and service follow the ESV row, so what was typed in them gives way to the chosen
        // administrator's. This has to precede affiliated(), which searches by NVS.SERVICIO.
        NVS.SUCURSAL = ESV.SUCURSAL.clip();
        NVS.SERVICIO = ESV.SERVICIO.clip();
        // Just a new row takes the reported salary of the affiliation; a changed one keeps the
        // salary it was recorded with.
        if (request == rt::kInsertRecord) {
            if (!affiliated()) {
                rt::notice("Empleado no matriculado en servicio", caption, rt::Icon::Exclamation);
                focus("?NVS:EMP_SS");
                Display();
                return false;
            }
            NVS.SALARIO = ESE.SAL_REP;
        }
        // The service may have changed above, and the list of codes filters by this buffer.
        SER.clear();
        SER.SERVICIO = NVS.SERVICIO.clip();
        if (!SER.get(SER.SERLLAVE)) SER.clear();
        Display();
        return true;
    }

    // The rule is shared with the form of the period's novelties. The form is passed for focus and
    // redrawing; the data travels in NVS.
    bool code(bool button) { return BENO2::accept_novelty_code(*this, frame.rights_sum, button); }

    // Completing the form accepts the administrator again: no novelty of a service the
    // employee is not affiliated to is added.
    bool ValidateFields() override {
        // A row the self-assessment kept from the records is the office's once changed here.
        if (request == rt::kChangeRecord && NVS.ORIGEN.clip() == QIRNA::kRecordsOrigin)
            NVS.ORIGEN = "";
        // A change passes without the check. An insert repeats it because the service is an entry
        // of its own and can be edited after the administrator was accepted.
        if (request != rt::kInsertRecord) return true;
        if (!affiliated()) {
            rt::notice("Empleado no matriculado en servicio", caption, rt::Icon::Exclamation);
            focus("?NVS:EMP_SS");
            return false;
        }
        return true;
    }

    // A field and its "..." button share one handler, and the flag tells which of them was used.
    // Update comes first because the handlers read NVS, not the controls.
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?NVS:EMP_SS" || c.name == "?CallLookup") {
            Update();
            entity(c.name == "?CallLookup");
        } else if (c.name == "?NVS:COD_NOVEDAD" || c.name == "?CallLookup:2") {
            Update();
            code(c.name == "?CallLookup:2");
        } else if (c.name == "?Calendar") {
            Update();
            NVS.F_INI = O_CALENDAR(NVS.F_INI);
            Display();
        } else if (c.name == "?Help") {
            // A key such as "beno2:FrmNVSemp" is passed as "beno2_FrmNVSemp".
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedForm::TakeAccepted(c);
        }
    }
};

// Lists the NVS rows of one employee in one period. The employee is the one in the EMP buffer when
// the window starts, so the caller must have placed it there. Inserting and changing go through
// FRMNVSEMP.
struct NoveltyList : QIRNA::FramedBrowse {
    rt::CString<26> NOMB;
    rt::CString<16> ENTIDAD;
    NoveltyList()
        : QIRNA::FramedBrowse("beno2:BrwNvsEMP", "Novedades por Empleado", NVS, "SELECT * FROM NVS",
                              "SERVICIO") {
        // The limits of the list: Init puts their values in the NVS buffer before the base Init
        // runs.
        range_fields = {"ANO", "MES", "EMPLEADO"};
        columns = {"Emp_ss", "Sucursal", "Servicio", "Cod_novedad",
                   "Días",   "Valor",    "F_ini",    "Salario"};
        add(rt::ControlKind::Display, "?GLO:ANO", "Período de Autoliquidación:").var =
            rt::bind_var(GLO.ANO);
        add(rt::ControlKind::Display, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(rt::ControlKind::Display, "?EMP:EMPLEADO").var = rt::bind_var(EMP.EMPLEADO);
        add(rt::ControlKind::Display, "?LOC:NOMB").var = rt::bind_var(NOMB);
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        update_procedure = [] { BENO2::FRMNVSEMP(); };
        secured = {"?Insert", "?Change", "?Delete", "?Select", "?Close", "?Help"};
        control("?Close")->text = "Salir";
        rt::Control& list = *control("?Browse:1");
        list.list.columns = {"Entidad",  "Razón Social", "Sucursal",
                             "Servicio", "Novedad",      "Descripción",
                             "Días",     "Valor",        "Fecha de Iniciación",
                             "Salario"};
        list.list.row = [this](std::size_t i) {
            // The cells are built through the shared NVS buffer, which also holds the values of
            // the range. It is saved here and restored before returning, or drawing a row would
            // move the current record.
            const rt::RecordSnapshot kept = NVS.snapshot();
            NVS.restore(row(i));
            ESS.clear();
            ESS.EMP_SS = NVS.EMP_SS.clip();
            // An administrator not found in ESS gives an empty name and the rest of the row is
            // still shown. A found name is cut to 15 characters.
            ENTIDAD = ESS.get(ESS.ESSLLAVE)
                          ? std::string(rt::first_chars(ESS.DESCRIPCION.clip(), 15))
                          : std::string();
            SNV.clear();
            SNV.COD_NOVEDAD = NVS.COD_NOVEDAD.clip();
            if (!SNV.get(SNV.SNVLLAVE)) SNV.clear();
            std::vector<std::string> cells{NVS.EMP_SS.clip(),
                                           ENTIDAD.clip(),
                                           NVS.SUCURSAL.clip(),
                                           NVS.SERVICIO.clip(),
                                           NVS.COD_NOVEDAD.clip(),
                                           std::string(rt::first_chars(SNV.DESCRIPCION.clip(), 25)),
                                           rt::num_text(NVS.DIAS),
                                           rt::format_number(NVS.VALOR, "@N-15.2"),
                                           rt::format_date(NVS.F_INI, "@D6"),
                                           rt::office_text(rt::num_text(NVS.SALARIO), "@N$15.2")};
            NVS.restore(kept);
            return cells;
        };
    }
    bool Init() override {
        NOMB = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        // Starts from an empty buffer so that nothing of an earlier novelty mixes with the period
        // and employee set below.
        NVS.clear();
        NVS.ANO = GLO.ANO.clip();
        NVS.MES = GLO.MES.clip();
        NVS.DOCTO_IDENT = EMP.DOCTO_IDENT.clip();
        NVS.EMPLEADO = EMP.EMPLEADO.clip();
        return QIRNA::FramedBrowse::Init();
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Insert") {
            // The mode is "I" just while the base handles the insert. CodeList reads it to hide
            // the codes held in the settings; set back to a blank, a later change shows them
            // again.
            QIRNA::MOD.MODO_NVS = "I";
            QIRNA::FramedBrowse::TakeAccepted(c);
            QIRNA::MOD.MODO_NVS = " ";
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

// Shows the codes of the service in SER. The caller must place SER first, and reads the choice
// from the NPS buffer.
struct CodeList : QIRNA::FramedBrowse {
    // Codes copied from PSS by Init; the predicate hides them during an insert.
    rt::CString<4> ing, ret, tda, vsp;
    CodeList()
        : QIRNA::FramedBrowse("Beno2:SlcNPS", "Consultar Novedades por Servicio", NPS,
                              "SELECT * FROM NPS", "COD_NOVEDAD") {
        columns = {"Cod_novedad", "Servicio"};
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        secured = {"?Select", "?Close", "?Help"};
        // A row passes if it belongs to the service in SER and, during an insert, is none of the
        // four codes. With vsp holding "VSP", a row "vsp" is hidden while inserting and shown
        // while changing.
        predicate = [this] {
            if (up_windows_novelties(NPS.SERVICIO.str()) !=
                up_windows_novelties(SER.SERVICIO.str()))
                return false;
            if (rt::clip(QIRNA::MOD.MODO_NVS.str()) != "I") return true;
            const std::string code = up_windows_novelties(NPS.COD_NOVEDAD.str());
            for (const auto* hidden : {&ing, &ret, &tda, &vsp}) {
                // A blank setting is skipped, so that it does not hide a row whose code is blank
                // too.
                if (!hidden->blank() && code == up_windows_novelties(hidden->str())) return false;
            }
            return true;
        };
        rt::Control& list = *control("?Browse:1");
        list.list.columns = {"Novedad", "Descripción"};
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot kept = NPS.snapshot();
            NPS.restore(row(i));
            SNV.clear();
            SNV.COD_NOVEDAD = NPS.COD_NOVEDAD.clip();
            if (!SNV.get(SNV.SNVLLAVE)) SNV.clear();
            std::vector<std::string> cells{
                NPS.COD_NOVEDAD.clip(), std::string(rt::first_chars(SNV.DESCRIPCION.clip(), 25))};
            NPS.restore(kept);
            return cells;
        };
    }
    bool Init() override {
        rt::OpenedHere pss(PSS);
        // If PSS cannot be read or has no row, the four members stay blank and no code is hidden.
        if (PSS.send_sql("SELECT * FROM PSS") && PSS.next()) {
            ing = PSS.NOVED_ING.str();
            ret = PSS.NOVED_RET.str();
            tda = PSS.NOVED_TDA.str();
            vsp = PSS.NOVED_VSP.str();
        }
        // Runs after the codes are copied, so that the predicate has them when the base starts.
        return QIRNA::FramedBrowse::Init();
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

}  // namespace

namespace BENO2 {

// Accepts the code in NVS for the service in NVS, reading and writing those global buffers. False
// is returned in one case: a typed code that the service does not have, followed by a cancelled
// list.
bool accept_novelty_code(rt::Window& form, int rights_sum, bool button) {
    NPS.SERVICIO = NVS.SERVICIO.clip();
    // No code typed is accepted as it is; the button goes on to the list.
    if (!button && NVS.COD_NOVEDAD.blank()) return true;
    NPS.COD_NOVEDAD = NVS.COD_NOVEDAD.clip();
    // The pair of service and code must exist in NPS: a code valid for another service opens the
    // list.
    if (!button && NPS.get(NPS.NPSLLAVE)) return true;
    // SLCNPS takes no argument; the service reaches its filter through SER.
    SER.clear();
    SER.SERVICIO = NVS.SERVICIO.clip();
    if (!SER.get(SER.SERLLAVE)) SER.clear();
    if (rt::run_with_request(rights_sum, false, rt::kSelectRecord, [] { SLCNPS(); }) ==
        rt::kRequestCompleted) {
        // The code comes from NPS, where the list left the chosen row. When the button's list is
        // cancelled neither branch runs, and the earlier code stays.
        NVS.COD_NOVEDAD = NPS.COD_NOVEDAD.clip();
    } else if (!button) {
        form.focus("?NVS:COD_NOVEDAD");
        return false;
    }
    form.Display();
    return true;
}

void copy_employee_organisation() {
    for (const char* f : kWindowsNoveltiesEmployeeCopies) {
        // Copied by field name, so a name that either table lacks is passed over. EMP must hold
        // the right person on entry.
        if (EMP.field(f) && NVS.field(f)) NVS.set_field_text(f, EMP.field_text(f));
    }
}

void BRWNVSEMP() {
    // Opens also the tables that the form and its lookups read, because FRMNVSEMP opens none.
    rt::OpenedHere nvs(NVS), emp(EMP), cat(CAT), ese(ESE), ess(ESS), esv(ESV), ser(SER), snv(SNV),
        nps(NPS), pss(PSS);
    // Drops a request left by the caller before the list is built.
    rt::global_request() = 0;
    NoveltyList w;
    w.Run();
}

// Works with the tables its caller has open and on the row that the list has in NVS.
void FRMNVSEMP() {
    NoveltyForm f;
    f.Run();
}

void SLCNPS() {
    rt::OpenedHere nps(NPS), snv(SNV), pss(PSS);
    CodeList w;
    w.Run();
}

}  // namespace BENO2

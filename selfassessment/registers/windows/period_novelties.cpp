// The period's novelties of every employee: the list by administrator or by employee, the
// novelty form that takes the administrator, branch, service and salary from the person's
// affiliation, and the list of affiliations it chooses them from.
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/ser.h"
#include "data/tables/snv.h"
#include "data/weplo.h"
#include "runtime/callbyname.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/month_novelties.h"
#include "selfassessment/registers/windows/framed.h"
#include "selfassessment/registers/windows/registers.h"

namespace {

// The person of a document, or a cleared buffer when nobody has it.
void employee_of(std::string_view document) {
    EMP.clear();
    EMP.DOCTO_IDENT = rt::clip(document);
    // On a miss the searched document is wiped too, so the names read afterwards are blank and not
    // those of the previous person.
    if (!EMP.get(EMP.EMPLLAVE7)) EMP.clear();
}

// Places SER on a service, or leaves it blank if there is none. CodeList filters by SER.SERVICIO,
// so this has to run again whenever the novelty's service changes.
void service_read(std::string_view service) {
    SER.clear();
    SER.SERVICIO = rt::clip(service);
    if (!SER.get(SER.SERLLAVE)) SER.clear();
}

// Chooses an affiliation. The caller may leave an employee in ESE.EMPLEADO as the starting point,
// and on completion reads the chosen row from the same buffer. Each tab pairs a sort order with
// the search field that suits it.
struct AffiliationList : QIRNA::FramedBrowse {
    // Search texts have their own variables, so typing in them does not alter the ESE record.
    rt::CString<21> by_employee;
    rt::CString<7> by_entity;
    AffiliationList()
        : QIRNA::FramedBrowse("Slc:SeleccionarESE", "Seleccionar  Empleados por Entidad", ESE,
                              "SELECT * FROM ESE", "EMPLEADO") {
        columns = {"Emp_ss",     "Sucursal", "Servicio", "Empleado",
                   "F_vigencia", "Sal_rep",  "Sal_ant",  "Sal_int"};
        add(rt::ControlKind::Sheet, "?Sheet1");
        add(rt::ControlKind::Tab, "?Tab1", "Por Documento de Identidad").parent = "?Sheet1";
        add(rt::ControlKind::Prompt, "?ESE:EMPLEADO:Prompt", "Empleado ;:").parent = "?Tab1";
        auto& e = add(rt::ControlKind::Entry, "?ESE:EMPLEADO");
        e.var = rt::bind_var(by_employee);
        e.parent = "?Tab1";
        add(rt::ControlKind::Tab, "?Tab2", "Por Entidad").parent = "?Sheet1";
        add(rt::ControlKind::Prompt, "?ESE:EMP_SS:Prompt", "Entidad:").parent = "?Tab2";
        auto& s = add(rt::ControlKind::Entry, "?ESE:EMP_SS");
        s.var = rt::bind_var(by_entity);
        s.parent = "?Tab2";
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        secured = {"?Select", "?Close", "?Help"};
        // The first tab in the employee's order, the second in the administrator's.
        order_by(std::vector<std::string>{"EMPLEADO", "SERVICIO"}, "EMPLEADO", false);
        rt::Control& list = *control("?Browse:1");
        list.list.columns = {
            "Entidad",          "Sucursal",        "Servicio",          "Documento de Identidad",
            "Apellido",         "Nombre",          "Fecha de vigencia", "Salario Reportado",
            "Salario Anterior", "Salario Integral"};
        list.list.row = [this](std::size_t i) {
            // Both buffers are borrowed to build the cells: ESE for the row and EMP for the
            // person's names. They are restored below, because PeriodNoveltyForm, which opens this
            // list, works with them too.
            const rt::RecordSnapshot kept = ESE.snapshot();
            const rt::RecordSnapshot person = EMP.snapshot();
            ESE.restore(row(i));
            // The names are found by document, although the column shows the code in EMPLEADO.
            // With no such person the two name cells are empty.
            employee_of(ESE.DOCTO_IDENT.str());
            std::vector<std::string> cells{ESE.EMP_SS.clip(),
                                           ESE.SUCURSAL.clip(),
                                           ESE.SERVICIO.clip(),
                                           ESE.EMPLEADO.clip(),
                                           EMP.APELLIDO.clip(),
                                           EMP.NOMBRE.clip(),
                                           rt::format_date(ESE.F_VIGENCIA, "@D6"),
                                           rt::office_text(rt::num_text(ESE.SAL_REP), "@N$15.2"),
                                           rt::office_text(rt::num_text(ESE.SAL_ANT), "@N$15.2"),
                                           std::string(rt::first_chars(ESE.SAL_INT.clip(), 1))};
            ESE.restore(kept);
            EMP.restore(person);
            return cells;
        };
    }
    bool Init() override {
        // Taken before the base Init, which may move ESE to another row.
        by_employee = ESE.EMPLEADO.clip();
        if (!QIRNA::FramedBrowse::Init()) return false;
        // Without an employee the list stays where the base opened it.
        if (!by_employee.blank()) locate(by_employee.clip());
        return true;
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Tab1") {
            // The leading field of the order is the one searched; the service then sorts the
            // affiliations of one employee.
            order_by(std::vector<std::string>{"EMPLEADO", "SERVICIO"}, "EMPLEADO");
        } else if (c.name == "?Tab2") {
            // Here the administrator leads, so the entity field can be searched. Branch, service
            // and employee order the rows of one administrator.
            order_by(std::vector<std::string>{"EMP_SS", "SUCURSAL", "SERVICIO", "EMPLEADO"},
                     "EMP_SS");
        } else if (c.name == "?ESE:EMPLEADO" || c.name == "?ESE:EMP_SS") {
            Update();
            // The text goes to locate, which works in the order of the current tab, so it has to
            // be that tab's field.
            locate(c.name == "?ESE:EMPLEADO" ? by_employee.clip() : by_entity.clip());
            Display();
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

// Records a novelty for whichever employee the user names. Accepting the employee finds an
// affiliation in ESE, which supplies administrator, branch, service and salary; accepting the code
// checks it against that service. ValidateFields repeats the checks before writing, since the
// fields can be edited in another order.
struct PeriodNoveltyForm : QIRNA::FramedForm {
    PeriodNoveltyForm()
        : QIRNA::FramedForm("beno2:FrmNVS", "Registro de Novedades de Autoliquidación", NVS) {
        // The status zone holds 40 characters of each sentence.
        insert_text = "Insertando Novedades de Seguridad Social por ";
        // At exactly 40 characters this sentence fits the zone whole.
        change_text = "Cambiando Novedades de Seg. Social por E";
        add(rt::ControlKind::Sheet, "?Sheet1");
        add(rt::ControlKind::Tab, "?Tab1", "General").parent = "?Sheet1";
        add(rt::ControlKind::Display, "?NVS:SALARIO").var = rt::bind_var(NVS.SALARIO);
        entry("?NVS:CCOSTO", "Centro de Costo :", rt::bind_var(NVS.CCOSTO), "@s20");
        entry("?NVS:CDG_CCF", "Caja de Compensación :", rt::bind_var(NVS.CDG_CCF), "@s2");
        entry("?NVS:EMP_SS", "Entidad Administradora :", rt::bind_var(NVS.EMP_SS), "@s7");
        entry("?NVS:SUCURSAL", "Sucursal :", rt::bind_var(NVS.SUCURSAL), "@s12");
        entry("?NVS:SERVICIO", "Servicio:", rt::bind_var(NVS.SERVICIO), "@s2");
        // Required for an insert; Init lifts this for a change, where the field is disabled. It
        // takes a code or an identity document, and known_employee turns the document into the
        // code.
        entry("?NVS:EMPLEADO", "Documento de Identidad :", rt::bind_var(NVS.EMPLEADO), "@s12")
            .required = true;
        add(rt::ControlKind::Button, "?CallLookup", "...");
        entry("?NVS:COD_NOVEDAD", "Novedad :", rt::bind_var(NVS.COD_NOVEDAD), "@s3");
        add(rt::ControlKind::Button, "?CallLookup:2", "...");
        entry("?NVS:N_INCEG", "Numero Incapacidad E.G. :", rt::bind_var(NVS.N_INCEG), "@s7");
        entry("?NVS:F_INI", "Fecha de Iniciación :", rt::bind_var(NVS.F_INI), "@d6.");
        add(rt::ControlKind::Button, "?Calendar", "...");
        entry("?NVS:N_LICMAT", "Numero Licencia Maternidad :", rt::bind_var(NVS.N_LICMAT), "@s7");
        entry("?NVS:DIAS", "Número de Días :", rt::bind_var(NVS.DIAS), "@n2");
        entry("?NVS:VALOR", "Valor :", rt::bind_var(NVS.VALOR), "@n13.2");
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        secured = {"?NVS:EMPLEADO", "?CallLookup", "?NVS:COD_NOVEDAD", "?CallLookup:2", "?OK"};
    }
    // Adds the prompt and the entry, both on the General tab, and returns the entry so that the
    // caller can go on setting it, as the required mark above does.
    rt::Control& entry(const char* name, const char* prompt, rt::Binding b, const char* picture) {
        add(rt::ControlKind::Prompt, std::string(name) + ":Prompt", prompt).parent = "?Tab1";
        auto& c = add(rt::ControlKind::Entry, name);
        c.var = std::move(b);
        c.picture = picture;
        c.parent = "?Tab1";
        return c;
    }

    // Primes the period alone. The person is not known yet: employee() supplies him, and
    // ValidateFields adds the organisational data and the user.
    bool PrimeRecord() override {
        NVS.ANO = GLO.ANO.clip();
        NVS.MES = GLO.MES.clip();
        // The period's first date, offered as the start of the novelty.
        NVS.F_INI = CAT.F_INI;
        // The period's calendar and form type: every loader of the run selects by them.
        NVS.CNSCAT = CAT.CNSCAT != 0 ? CAT.CNSCAT : QIRNA::MOD.CNSCAT;
        // A blank type in CAT means that no period is loaded there, and the one kept in QIRNA::MOD
        // is used, as with CNSCAT 0 above.
        NVS.TIPO_PLANILLA = !CAT.TIPO_PLANILLA.blank() ? CAT.TIPO_PLANILLA.clip()
                                                       : QIRNA::MOD.GIN.TIPO_PLANILLA.clip();
        return true;
    }

    bool Init() override {
        if (!QIRNA::FramedForm::Init()) return false;
        // The request and the row are examined after the base Init has succeeded. On a change, SER
        // and NPS must match the stored novelty before the list of codes can filter by its
        // service.
        if (request == rt::kChangeRecord) {
            service_read(NVS.SERVICIO.str());
            NPS.clear();
            NPS.SERVICIO = NVS.SERVICIO.clip();
            NPS.COD_NOVEDAD = NVS.COD_NOVEDAD.clip();
            if (!NPS.get(NPS.NPSLLAVE)) NPS.clear();
            // The novelty stays the employee's it was recorded for.
            disable("?NVS:EMPLEADO");
            disable("?CallLookup");
            // A field that cannot be entered must not be demanded either.
            control("?NVS:EMPLEADO")->required = false;
        }
        return true;
    }

    // Before the call, ESE.EMPLEADO tells the list where to start; after a true result ESE holds
    // the chosen affiliation. On false its content is not to be used.
    bool affiliations_list() {
        return rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord,
                                    [] { SLC::SELECCIONARESE(); }) == rt::kRequestCompleted;
    }

    // The administrator, branch, service, salary and person of the affiliation in ESE.
    void take_affiliation() {
        // The code and document come from the affiliation as well, so person, administrator and
        // service belong to one row even if the user picked someone other than the employee typed.
        NVS.EMPLEADO = ESE.EMPLEADO.clip();
        NVS.DOCTO_IDENT = ESE.DOCTO_IDENT.clip();
        NVS.EMP_SS = ESE.EMP_SS.clip();
        NVS.SUCURSAL = ESE.SUCURSAL.clip();
        NVS.SERVICIO = ESE.SERVICIO.clip();
        // The reported salary becomes the novelty's salary, which the form shows without letting
        // it be edited.
        NVS.SALARIO = ESE.SAL_REP;
    }

    // The employee the field names, by his code or his identity document: EMP holds him and
    // the field his code; false when no employee has that code or document.
    bool known_employee() {
        // One text is tried against two keys, the code first. If "1020" is the code of one
        // employee and the document of another, the code wins.
        const std::string typed = NVS.EMPLEADO.clip();
        EMP.clear();
        EMP.EMPLEADO = typed;
        if (!EMP.get(EMP.EMPLLAVE)) {
            // Cleared again so that the text tried as a code does not remain in EMPLEADO during
            // the search by document.
            EMP.clear();
            EMP.DOCTO_IDENT = typed;
            if (!EMP.get(EMP.EMPLLAVE7)) {
                // A person not found is an ordinary answer here, so the error of the read is not
                // left for later code.
                rt::clear_error();
                return false;
            }
        }
        // Both fields are written from the row found: typing the document "900123" of the employee
        // "0045" leaves "0045" in EMPLEADO and "900123" in DOCTO_IDENT.
        NVS.EMPLEADO = EMP.EMPLEADO.clip();
        NVS.DOCTO_IDENT = EMP.DOCTO_IDENT.clip();
        return true;
    }

    // The employee typed: the affiliation of the employee in the service typed, else the
    // list of affiliations; false when that list was cancelled.
    bool employee(bool button) {
        // The button matters just for an insert. A cancelled list leaves the novelty as it was and
        // still counts as accepted.
        if (button) {
            if (request == rt::kInsertRecord) {
                ESE.clear();
                ESE.EMPLEADO = NVS.EMPLEADO.clip();
                if (affiliations_list()) take_affiliation();
            }
        } else if (request == rt::kInsertRecord && !NVS.EMPLEADO.blank()) {
            // A document typed stands for the employee who has it.
            known_employee();
            // The result of known_employee is not tested: an unknown text stays as typed, the list
            // opens with it, and ValidateFields has the last word.
            ESE.clear();
            ESE.EMPLEADO = NVS.EMPLEADO.clip();
            ESE.SERVICIO = NVS.SERVICIO.clip();
            // With a service typed, the affiliation is read directly by employee and service, with
            // no list. With the service blank, or when the employee is not in it, the user chooses
            // among the affiliations.
            if (NVS.SERVICIO.blank() || !ESE.get(ESE.ESELLAVE2)) {
                // The failed search left a service in the buffer; the list is given the employee
                // alone.
                ESE.clear();
                ESE.EMPLEADO = NVS.EMPLEADO.clip();
                if (!affiliations_list()) {
                    focus("?NVS:EMPLEADO");
                    return false;
                }
            }
            // Reached by the direct read or by a choice in the list, so ESE holds a complete
            // affiliation either way.
            take_affiliation();
        }
        // The affiliation may have brought another service, and the list of codes must filter by
        // that one.
        service_read(NVS.SERVICIO.str());
        Display();
        return true;
    }

    // The rule is the one of the single employee's form: the code must exist for NVS.SERVICIO, or
    // be chosen from the list.
    bool code(bool button) { return BENO2::accept_novelty_code(*this, frame.rights_sum, button); }

    // The row as it will be written: a person, a code of the service, and on insert the
    // employee's organisational data.
    bool ValidateFields() override {
        // A row the self-assessment kept from the records is the office's once changed here.
        if (request == rt::kChangeRecord && NVS.ORIGEN.clip() == QIRNA::kRecordsOrigin)
            NVS.ORIGEN = "";
        // Checked before the reads below, so that an empty field gets its own notice instead of
        // the one for an unknown employee.
        if (request == rt::kInsertRecord && NVS.EMPLEADO.blank()) {
            rt::notice("Indique el Documento de Identidad del Afiliado", caption,
                       rt::Icon::Exclamation);
            focus("?NVS:EMPLEADO");
            return false;
        }
        if (request == rt::kInsertRecord) {
            // Never a novelty of a closed period, nor of a person who is no employee.
            CAT.clear();
            CAT.CNSCAT = NVS.CNSCAT;
            // Any text in ESTADO marks the period as closed. The check needs a row: a novelty with
            // CNSCAT 0, or with a number not found in CAT, is not refused here. CAT is moved to
            // the novelty's own period by this read.
            if (NVS.CNSCAT != 0 && CAT.get(CAT.CATLLAVE0) && !CAT.ESTADO.blank()) {
                rt::notice("El período " + CAT.ANO.clip() + "/" + CAT.MES.clip() +
                               " está cerrado: no se registran novedades en él",
                           caption, rt::Icon::Exclamation);
                return false;
            }
            // A period not found is tolerated above, so its error is cleared before the employee
            // is searched.
            rt::clear_error();
            const std::string typed = NVS.EMPLEADO.clip();
            // Besides checking, this sets the code and the document again from EMP. The copy of
            // organisational data below searches by that document.
            if (!known_employee()) {
                rt::notice("No hay empleado con el código o el documento de identidad " + typed,
                           caption, rt::Icon::Exclamation);
                focus("?NVS:EMPLEADO");
                return false;
            }
        }
        // A novelty without a code passes. One with a code must have it in the service; if not,
        // code(false) offers the list, and cancelling it refuses the row. On a change this also
        // catches a service edited after the code was accepted.
        if (!NVS.COD_NOVEDAD.blank()) {
            NPS.SERVICIO = NVS.SERVICIO.clip();
            NPS.COD_NOVEDAD = NVS.COD_NOVEDAD.clip();
            if (!NPS.get(NPS.NPSLLAVE) && !code(false)) return false;
        }
        if (request == rt::kInsertRecord) {
            // EMP is placed by document just before copying, so the data belongs to the person in
            // the row and not to one left by an earlier lookup. If nobody is found, the
            // organisational fields keep their values.
            EMP.clear();
            EMP.DOCTO_IDENT = NVS.DOCTO_IDENT.clip();
            if (!NVS.DOCTO_IDENT.blank() && EMP.get(EMP.EMPLLAVE7)) {
                BENO2::copy_employee_organisation();
            }
            // The user is recorded on an insert; a change leaves the one already in the row.
            NVS.USUARIO = GLO.USUARIO.clip();
        }
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?NVS:EMPLEADO" || c.name == "?CallLookup") {
            // Values typed are moved to NVS first, because employee() and code() read that buffer
            // and redraw from it.
            Update();
            employee(c.name == "?CallLookup");
        } else if (c.name == "?NVS:COD_NOVEDAD" || c.name == "?CallLookup:2") {
            Update();
            code(c.name == "?CallLookup:2");
        } else if (c.name == "?Calendar") {
            Update();
            // The calendar starts from the date in NVS, so Update must have stored a typed one
            // first.
            NVS.F_INI = O_CALENDAR(NVS.F_INI);
            Display();
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedForm::TakeAccepted(c);
        }
    }
};

// Lists the NVS rows of the period in GLO for the employees together. Init sets the range, the
// tabs switch between the order by administrator and the order by employee, and FRMNVS edits a
// row. The text columns are looked up row by row in ESS, SNV and EMP.
struct PeriodNoveltyList : QIRNA::FramedBrowse {
    rt::CString<26> NOMB;
    rt::CString<16> ENTIDAD;
    // The search texts are kept apart from the NVS fields of the same name, so a search does not
    // change the record or the range.
    rt::CString<7> by_entity;
    rt::CString<21> by_employee;
    PeriodNoveltyList()
        : QIRNA::FramedBrowse("Beno2:BrwNVS", "Novedades de Autoliquidación", NVS,
                              "SELECT * FROM NVS", "EMP_SS") {
        // Year and month alone limit the list; the employee is a matter of order and search.
        range_fields = {"ANO", "MES"};
        columns = {"Emp_ss", "Sucursal", "Servicio", "Empleado", "Cod_novedad", "F_ini",
                   "Días",   "Salario",  "Valor",    "Ano",      "Mes"};
        add(rt::ControlKind::Display, "?GLO:ANO", "Período de Autoliquidación:").var =
            rt::bind_var(GLO.ANO);
        add(rt::ControlKind::Display, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(rt::ControlKind::Sheet, "?Sheet1");
        add(rt::ControlKind::Tab, "?Tab1", "Por Entidad Administradora").parent = "?Sheet1";
        add(rt::ControlKind::Prompt, "?NVS:EMP_SS:Prompt", "Entidad:").parent = "?Tab1";
        auto& s = add(rt::ControlKind::Entry, "?NVS:EMP_SS");
        s.var = rt::bind_var(by_entity);
        s.parent = "?Tab1";
        add(rt::ControlKind::Tab, "?Tab2", "Por Empleado ").parent = "?Sheet1";
        add(rt::ControlKind::Prompt, "?NVS:EMPLEADO:Prompt", "Empleado:").parent = "?Tab2";
        auto& e = add(rt::ControlKind::Entry, "?NVS:EMPLEADO");
        e.var = rt::bind_var(by_employee);
        e.picture = "@s20";
        e.parent = "?Tab2";
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        update_procedure = [] { BENO2::FRMNVS(); };
        secured = {"?Insert", "?Change", "?Delete", "?Select", "?Close", "?Help"};
        // The starting order matches the first tab, whose search field is the administrator.
        order_by(*NVS.NVSLLAVE, "EMP_SS", false);
        rt::Control& list = *control("?Browse:1");
        list.list.columns = {"Entidad",
                             "Razón Social",
                             "Sucursal",
                             "Servicio",
                             "Documento de Identidad",
                             "Apellidos               Nombre",
                             "Novedad",
                             "Descripción",
                             "Fecha de Iniciación",
                             "Días",
                             "Salario Básico de Ingreso",
                             "Valor",
                             "Año Proceso",
                             "Mes Proceso"};
        list.list.row = [this](std::size_t i) {
            // NVS carries the current row and the range, and EMP a person that other code may be
            // using. Both are saved because the reads below overwrite them, while ESS and SNV are
            // left on the last row drawn.
            const rt::RecordSnapshot kept = NVS.snapshot();
            const rt::RecordSnapshot person = EMP.snapshot();
            NVS.restore(row(i));
            ESS.clear();
            ESS.EMP_SS = NVS.EMP_SS.clip();
            // An unknown administrator gives a blank name, not the one of the row drawn before.
            if (!ESS.get(ESS.ESSLLAVE)) ESS.clear();
            ENTIDAD = std::string(rt::first_chars(ESS.DESCRIPCION.clip(), 15));
            SNV.clear();
            SNV.COD_NOVEDAD = NVS.COD_NOVEDAD.clip();
            if (!SNV.get(SNV.SNVLLAVE)) SNV.clear();
            employee_of(NVS.DOCTO_IDENT.str());
            // Surname and name share 25 characters: a surname of 21 and the space leave room for
            // three letters of the name.
            NOMB = std::string(rt::first_chars(EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip(), 25));
            std::vector<std::string> cells{NVS.EMP_SS.clip(),
                                           ENTIDAD.clip(),
                                           NVS.SUCURSAL.clip(),
                                           NVS.SERVICIO.clip(),
                                           NVS.EMPLEADO.clip(),
                                           NOMB.clip(),
                                           NVS.COD_NOVEDAD.clip(),
                                           std::string(rt::first_chars(SNV.DESCRIPCION.clip(), 25)),
                                           rt::format_date(NVS.F_INI, "@D6"),
                                           rt::num_text(NVS.DIAS),
                                           rt::office_text(rt::num_text(NVS.SALARIO), "@N$15.2"),
                                           rt::format_number(NVS.VALOR, "@N-15.2"),
                                           NVS.ANO.clip(),
                                           NVS.MES.clip()};
            // Restored after the cells are complete, since they are read from these same buffers.
            NVS.restore(kept);
            EMP.restore(person);
            return cells;
        };
    }
    bool Init() override {
        // The base Init comes last, when the buffer holds just the year and month that bound the
        // list.
        NVS.clear();
        NVS.ANO = GLO.ANO.clip();
        NVS.MES = GLO.MES.clip();
        return QIRNA::FramedBrowse::Init();
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Insert") {
            // Tells CodeList that a novelty is being inserted, so it hides the codes held in the
            // settings. The mode must cover the whole base call and go back to a blank afterwards,
            // or a later change would hide them too.
            QIRNA::MOD.MODO_NVS = "I";
            QIRNA::FramedBrowse::TakeAccepted(c);
            Display();
            QIRNA::MOD.MODO_NVS = " ";
        } else if (c.name == "?Tab2") {
            // The key changes together with the field to search, so the entry of the second tab
            // finds employees.
            order_by(*NVS.NVSLLAVE1, "EMPLEADO");
        } else if (c.name == "?Tab1") {
            order_by(*NVS.NVSLLAVE, "EMP_SS");
        } else if (c.name == "?NVS:EMP_SS" || c.name == "?NVS:EMPLEADO") {
            // Update brings the typed text into its variable before locate reads it.
            Update();
            locate(c.name == "?NVS:EMP_SS" ? by_entity.clip() : by_employee.clip());
            Display();
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

// The selection list for other libraries, by name.
[[maybe_unused]] const bool exported_period_novelties =
    (rt::register_procedure("SLC:SELECCIONARESE", [] { SLC::SELECCIONARESE(); }), true);

}  // namespace

namespace SLC {

void SELECCIONARESE() {
    // Opens what it reads, ESE for the rows and EMP for the names, because it can also be called
    // by name from another library. The caller gets the choice through the shared ESE buffer.
    rt::OpenedHere ese(ESE), emp(EMP);
    AffiliationList w;
    w.Run();
}

}  // namespace SLC

namespace BENO2 {

void FRMNVS() {
    // Opens the tables of its own reads. The lists it calls open theirs: SLCNPS opens SNV and PSS,
    // and SELECCIONARESE opens ESE and EMP.
    rt::OpenedHere nvs(NVS), ese(ESE), nps(NPS), ser(SER), emp(EMP), cat(CAT);
    PeriodNoveltyForm f;
    f.Run();
}

void BRWNVS() {
    rt::OpenedHere nvs(NVS), cat(CAT), emp(EMP), ese(ESE), ess(ESS), ser(SER), snv(SNV), nps(NPS);
    // Set to zero before the list is built, so that a request meant for the caller does not reach
    // it.
    rt::global_request() = 0;
    PeriodNoveltyList w;
    w.Run();
}

}  // namespace BENO2

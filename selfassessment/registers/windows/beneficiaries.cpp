// The beneficiaries: the employee records with their identity data, the form that keeps
// them, and the enrolment list of the person's affiliations.
#include <cstdio>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/ciu.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/pss.h"
#include "data/weplo.h"
#include "runtime/browse.h"
#include "runtime/dates.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "selfassessment/registers/windows/framed.h"
#include "selfassessment/registers/windows/registers.h"

namespace {

// The contract number of a seniority date: YYYYMMDD.
std::string contract_number(rt::Date d) {
    // Eight digits and the terminator fit with room to spare. The zero padding keeps the width
    // fixed: 20 January 2027 gives "20270120".
    char text[16];
    std::snprintf(text, sizeof text, "%04ld%02ld%02ld", rt::year_of(d), rt::month_of(d),
                  rt::day_of(d));
    return text;
}

// Edits the row in EMP's buffer, to which the controls are bound directly. Code and document are
// linked on a new record, the place of issue is checked against CIU, and the contract number is
// set when the fields are validated.
struct EmployeeForm : QIRNA::FramedForm {
    EmployeeForm() : QIRNA::FramedForm("Beno2:FrmEMP", "Registro de Empleados", EMP) {
        add(rt::ControlKind::Sheet, "?Sheet1");
        add(rt::ControlKind::Tab, "?Tab1", "General").parent = "?Sheet1";
        entry("?EMP:EMPLEADO", "Empleado :", rt::bind_var(EMP.EMPLEADO), "@s12");
        entry("?EMP:APELLIDO", "Apellido :", rt::bind_var(EMP.APELLIDO), "@s25");
        entry("?EMP:NOMBRE", "Nombre :", rt::bind_var(EMP.NOMBRE), "@s25");
        add(rt::ControlKind::Prompt, "?EMP:SEXO:Prompt", "Sexo").parent = "?Tab1";
        auto& sex = add(rt::ControlKind::Option, "?EMP:SEXO");
        sex.var = rt::bind_var(EMP.SEXO);
        // The user sees the words; the field stores the letter.
        sex.choices = {{"Masculino", "M"}, {"Femenino", "F"}};
        sex.parent = "?Tab1";
        entry("?EMP:F_ANTIGUEDAD", "Fecha  Antigüedad :", rt::bind_var(EMP.F_ANTIGUEDAD), "@d6.");
        add(rt::ControlKind::Button, "?Calendar", "...").parent = "?Tab1";
        entry("?EMP:DOCTO_IDENT", "Documento de Identidad :", rt::bind_var(EMP.DOCTO_IDENT),
              "@s12");
        entry("?EMP:CLASE_DOCTO", "Clase Documento de Identidad :", rt::bind_var(EMP.CLASE_DOCTO),
              "@s1");
        entry("?EMP:EXPEDIDO_EN", "Expedido en :", rt::bind_var(EMP.EXPEDIDO_EN), "@s5");
        add(rt::ControlKind::Button, "?CallLookup", "...").parent = "?Tab1";
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        secured = {"?EMP:EMPLEADO", "?EMP:DOCTO_IDENT", "?CallLookup", "?OK"};
    }
    // Adds a labelled field to the General tab. The prompt takes the field's name plus ":Prompt",
    // and both get the tab as parent.
    void entry(const char* name, const char* prompt, rt::Binding b, const char* picture) {
        add(rt::ControlKind::Prompt, std::string(name) + ":Prompt", prompt).parent = "?Tab1";
        auto& c = add(rt::ControlKind::Entry, name);
        c.var = std::move(b);
        c.picture = picture;
        c.parent = "?Tab1";
    }

    bool PrimeRecord() override {
        // Only a starting value: the field is an ordinary entry on the form and can be typed over.
        EMP.CLASE_DOCTO = "C";
        return true;
    }

    bool city_list() {
        // True only when a row was chosen; the callers then read the city from CIU's buffer, where
        // the list leaves it.
        return rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, [] {
                   run_outside_lookup("COMUN:BRWCIU");
               }) == rt::kRequestCompleted;
    }

    // The city typed: kept when CIU has it, else chosen from the city list; false when the
    // list was cancelled (the typed value stays, the focus on the field).
    bool city(bool button) {
        CIU.clear();
        // The typed code goes into CIU's buffer first, because the lookup below takes its key from
        // there.
        CIU.CIUDAD = EMP.EXPEDIDO_EN.clip();
        // The button opens the list whatever was typed. Cancelling it then changes nothing and is
        // not an error, so the result is still true.
        if (button) {
            if (city_list()) EMP.EXPEDIDO_EN = CIU.CIUDAD.clip();
        } else if (!EMP.EXPEDIDO_EN.blank() && !CIU.get(CIU.CIULLAVE)) {
            if (!city_list()) {
                focus("?EMP:EXPEDIDO_EN");
                return false;
            }
            EMP.EXPEDIDO_EN = CIU.CIUDAD.clip();
        }
        Display();
        return true;
    }

    // The contract number is the seniority date of the record's first save; a later change
    // keeps the number it was given.
    bool ValidateFields() override {
        // If the date goes from 20 January to 1 February 2027 after the first save, the number
        // stays 20270120.
        if (request == rt::kInsertRecord) EMP.NROCONTRATO = contract_number(EMP.F_ANTIGUEDAD);
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?EMP:EMPLEADO") {
            Update();
            // A record typed with its code only is a person identified by that code.
            if (request == rt::kInsertRecord) EMP.DOCTO_IDENT = EMP.EMPLEADO.clip();
            Display();
        } else if (c.name == "?Calendar") {
            Update();
            EMP.F_ANTIGUEDAD = O_CALENDAR(EMP.F_ANTIGUEDAD);
            Display();
        } else if (c.name == "?EMP:EXPEDIDO_EN" || c.name == "?CallLookup") {
            Update();
            // The result is not needed here: on a cancelled list, city has already put the focus
            // back on the field.
            city(c.name == "?CallLookup");
        } else if (c.name == "?Help") {
            // The help is looked up by the window's key with underscores for colons:
            // "Beno2:FrmEMP" becomes "Beno2_FrmEMP".
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedForm::TakeAccepted(c);
        }
    }
};

// Lists the employees by surname or by document, one tab for each order. The tab chosen sets the
// order, its search field locates within it, and the enrolment button follows the selected row.
struct BeneficiaryList : QIRNA::FramedBrowse {
    // Search texts of their own, not EMP's fields, so typing a search does not alter the record in
    // the buffer. The sizes are the 25 and 20 characters of the pictures plus the terminator.
    rt::CString<26> by_surname;
    rt::CString<21> by_document;
    BeneficiaryList()
        : QIRNA::FramedBrowse("Beno2:BrwEMP", "Matricular Beneficiarios", EMP, "SELECT * FROM EMP",
                              "APELLIDO") {
        // The headings given to the list further down pair with these names by position, so a
        // column added or moved here must be added or moved there too.
        columns = {"Docto_ident",  "Apellido", "Nombre", "Sexo",   "F_ingreso",
                   "F_antiguedad", "Empleado", "Área",   "Oficio", "Tipo_nom"};
        add(rt::ControlKind::Display, "?GLO:ANO", "Novedades para el Periodo:").var =
            rt::bind_var(GLO.ANO);
        add(rt::ControlKind::Display, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(rt::ControlKind::Sheet, "?Sheet1");
        add(rt::ControlKind::Tab, "?Tab1", "Por Apellido").parent = "?Sheet1";
        add(rt::ControlKind::Prompt, "?EMP:APELLIDO:Prompt", "Apellido:").parent = "?Tab1";
        auto& s = add(rt::ControlKind::Entry, "?EMP:APELLIDO");
        s.var = rt::bind_var(by_surname);
        s.picture = "@s25";
        s.parent = "?Tab1";
        add(rt::ControlKind::Tab, "?Tab2", "Por Documento de Identidad").parent = "?Sheet1";
        add(rt::ControlKind::Prompt, "?EMP:DOCTO_IDENT:Prompt", "Documento de Identidad:").parent =
            "?Tab2";
        auto& d = add(rt::ControlKind::Entry, "?EMP:DOCTO_IDENT");
        d.var = rt::bind_var(by_document);
        d.picture = "@s20";
        d.parent = "?Tab2";
        add(rt::ControlKind::Button, "?Matricula", "Matricula");
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        update_procedure = [] { BENO2::FRMEMP(); };
        secured = {"?Matricula", "?Insert", "?Change", "?Delete", "?Select", "?Close", "?Help"};
        // The starting order matches the first tab, the one whose search field takes a surname.
        order_by(std::vector<std::string>{"APELLIDO", "NOMBRE"}, "APELLIDO", false);
        control("?Browse:1")->list.columns = {
            "Documento de Identidad", "Apellido", "Nombre", "Sexo",   "Fecha de Ingreso",
            "Fecha Antigüedad",       "Empleado", "Área",   "Oficio", "Tipo de Nómina"};
        // Its cells are the fields: their dates and amounts as the office reads them.
        control("?Browse:1")->list.pictures = rt::field_pictures(EMP, columns);
    }

    // "Matricula" only on a row whose person has a document.
    void enrolment_button() {
        const rt::Control* list = control("?Browse:1");
        const std::size_t at = list ? list->selected : 0;
        // The selection counts from 1, with 0 for no row. Both bounds are tested before the cell
        // is read, so an empty list or a selection beyond the last row disables the button without
        // reaching for a missing row.
        const bool off = at == 0 || at > row_count() || rt::trim(cell(at, "DOCTO_IDENT")).empty();
        disable("?Matricula", off);
    }

    bool Init() override {
        if (!QIRNA::FramedBrowse::Init()) return false;
        // Set once the base has opened the list, since it depends on the rows and the selection.
        enrolment_button();
        return true;
    }
    bool Ask() override {
        // Repeated on each Ask, so the button keeps up with the selection as the user moves
        // through the rows.
        enrolment_button();
        return QIRNA::FramedBrowse::Ask();
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Matricula") {
            Update();
            // The enrolment list shows the affiliations of the person in EMP's buffer.
            ESE.clear();
            // Only the document is set on the cleared buffer, so no other field of an earlier
            // affiliation remains beside it.
            ESE.DOCTO_IDENT = EMP.DOCTO_IDENT.clip();
            rt::run_with_request(frame.rights_sum, false, rt::kViewRecord,
                                 [] { run_outside_lookup("PANDE:BRWESE"); });
            // Reads the rows again once the enrolment list has closed, before the window is drawn.
            load();
            Display();
        } else if (c.name == "?Tab1") {
            order_by(std::vector<std::string>{"APELLIDO", "NOMBRE"}, "APELLIDO");
        } else if (c.name == "?Tab2") {
            // Takes the order from the table's own document key, so the search by document runs
            // over rows sorted by it.
            order_by(*EMP.EMPLLAVE7, "DOCTO_IDENT");
        } else if (c.name == "?EMP:APELLIDO" || c.name == "?EMP:DOCTO_IDENT") {
            Update();
            // Each search field sits on the tab that sorts by its column, so the text is sought in
            // the column the list is ordered by.
            locate(c.name == "?EMP:APELLIDO" ? by_surname.clip() : by_document.clip());
            Display();
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

}  // namespace

namespace BENO2 {

void BRWEMP() {
    // ESE is opened along with EMP because the enrolment button fills its buffer before calling
    // the affiliations list.
    rt::OpenedHere emp(EMP), pss(PSS), ese(ESE);
    // Drops any request an earlier procedure left behind, so the list does not start under it.
    rt::global_request() = 0;
    BeneficiaryList w;
    w.Run();
}

void FRMEMP() {
    // Opens its own tables, so the form does not depend on the list having done it; CIU is needed
    // for the check of the place of issue.
    rt::OpenedHere emp(EMP), ciu(CIU);
    EmployeeForm f;
    f.Run();
}

}  // namespace BENO2

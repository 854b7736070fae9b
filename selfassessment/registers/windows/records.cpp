// The self-assessment records of one employee for the period, with their novelty marks in
// columns by the kind of service, and the record form on three tabs.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "common/money.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/typed_amount.h"
#include "runtime/ui.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/windows/framed.h"
#include "selfassessment/registers/windows/registers.h"

namespace BENO2 {

// Each mark is copied from its position in the vector to a column that depends on the kind. For R,
// marks 3 to 11 move one column right, so column 3 stays empty and mark 12 has no place. For P,
// mark 6 has no place and marks 7 to 12 move one left, so column 12 stays empty. A mark in
// position 7 thus lands in column 8 for R, 6 for P and 7 for another kind.
std::array<std::string, 12> novelty_columns(std::string_view novedad, std::string_view kind) {
    std::array<std::string, 12> cols{};
    // The loop takes a character at each of twelve offsets, and substr throws when its start lies
    // past the end, so the text is brought to twelve characters first.
    const std::string v = rt::fit_fixed(novedad, 12);
    // The kind is compared in upper case and without padding, so "p " is treated as P.
    const std::string k = rt::upper(rt::clip(kind));
    for (std::size_t pos = 1; pos <= 12; ++pos) {
        std::size_t col = pos;
        if (k == "R") {
            // Moved one to the right, position 12 would become column 13, outside the array.
            if (pos == 12) continue;
            if (pos >= 3) col = pos + 1;
        } else if (k == "P") {
            if (pos == 6) continue;
            if (pos >= 7) col = pos - 1;
        }
        // A blank mark becomes an empty string, the same as a column that no position fills.
        cols[col - 1] = rt::clip(v.substr(pos - 1, 1));
    }
    return cols;
}

// The array is static, so the returned reference stays valid after the call. Index 0 here heads
// index 0 of novelty_columns: moving a heading means moving the column rule with it.
const std::array<const char*, 12>& novelty_column_headings() {
    static const std::array<const char*, 12> headings{"Ingreso",
                                                      "Retiro",
                                                      "Traslado desde otra administradora",
                                                      "Traslado a otra administradora",
                                                      "Variación permanente de salario",
                                                      "Variación transitoria de salario",
                                                      "Suspensión o licencia no remunerada",
                                                      "Incapacidad por enfermedad general",
                                                      "Licencia de maternidad",
                                                      "Vacaciones",
                                                      "Otra novedad",
                                                      "Aporte voluntario"};
    return headings;
}

bool per_thousand_rate_of(std::string_view typed, bool negative, double& per_thousand,
                          std::string& why) {
    std::string text = rt::trim(typed);
    // The empty test comes first because back() on an empty string is undefined. One trailing sign
    // is taken off; a second one stays in the text for read_amount to judge.
    if (!text.empty() && text.back() == '%') text = rt::trim(text.substr(0, text.size() - 1));
    const rt::AmountRule rule{4, true, 100, negative, "una tarifa"};
    double percent = 0;
    if (!rt::read_amount(text, rule, percent, why)) return false;
    // Rounding removes the binary residue of the multiplication. A step of 0.001 per thousand
    // equals 0.0001 percent, so 1.2345 percent is kept as 12.345.
    per_thousand = rt::round_to(percent * 10, 0.001);
    return true;
}

}  // namespace BENO2

namespace {

// The binding looks the field up by name at each read or write, so it follows whatever record the
// table's buffer holds. The table is captured by reference and must outlive the control; the name
// is copied into both lambdas.
rt::Binding field_of(rt::Table& t, std::string name) {
    return {[&t, name] { return t.field_text(name); },
            [&t, name](const std::string& v) { t.set_field_text(name, v); }};
}

// A rate field of the record, kept per thousand, shown and typed as a percentage; what is
// typed and is no rate leaves the field as it was and is kept in `refusal` for the save.
rt::Binding rate_of(double& per_thousand, bool negative, std::string& refusal) {
    // Both the rate and the refusal text are captured by reference, so they have to live as long
    // as the control that owns this binding.
    return {[&per_thousand] { return amounts::per_thousand_percent(per_thousand); },
            [&per_thousand, negative, &refusal](const std::string& v) {
                double read = 0;
                std::string why;
                if (BENO2::per_thousand_rate_of(v, negative, read, why)) {
                    per_thousand = read;
                    // A good rate typed after a bad one withdraws the refusal, otherwise the save
                    // would still be stopped for a text already corrected.
                    refusal.clear();
                } else {
                    refusal = why;
                }
            }};
}

// The open calendar of the record's period; false (told) when it is closed or missing.
bool period_open_windows_records() {
    rt::OpenedHere cat(CAT);
    // CAT's buffer may hold a row the caller is using, so it is set aside here and put back once
    // the state has been read.
    const rt::RecordSnapshot kept = CAT.snapshot();
    CAT.clear();
    bool found = false;
    // A record that carries its calendar's number is matched by that number; one with zero there
    // is matched by year, month and form type.
    if (AMA.CNSCAT != 0) {
        CAT.CNSCAT = AMA.CNSCAT;
        found = CAT.get(CAT.CATLLAVE0);
    } else {
        CAT.ANO = AMA.ANO.clip();
        CAT.MES = AMA.MES.clip();
        // A record without a form type is looked up in the calendar as type "I".
        CAT.TIPO_PLANILLA = AMA.TIPO_PLANILLA.blank() ? std::string("I") : AMA.TIPO_PLANILLA.clip();
        found = CAT.get(CAT.CATLLAVE);
    }
    // The answer is worked out before the restore, since afterwards ESTADO belongs to the caller's
    // row again. A blank ESTADO on a row that was found is what counts as open.
    const bool open = found && CAT.ESTADO.blank();
    CAT.restore(kept);
    // A missing calendar and a closed one get the same notice, and callers rely on it having been
    // shown: they just stop without a message of their own.
    if (!open)
        rt::notice("Seleccione Periodos de Autoliquidacion", "REVISE", rt::Icon::Exclamation);
    return open;
}

// The form edits the record in AMA's buffer. The constructor builds the tabs from a table of field
// names and prompts, Init fills the identity of a new record from EMP, TakeAccepted handles the
// entity lookup, and ValidateFields holds back a save with a refused rate or a period that is not
// open.
struct RecordForm : QIRNA::FramedForm {
    // One refusal per rate field, empty when there is nothing to tell. The rate bindings write
    // here through references, so these strings must stay members of the form the controls belong
    // to.
    std::string rate_refusal, centre_rate_refusal;
    RecordForm() : QIRNA::FramedForm("Beno2:FrmAMA", "Registro de Autoliquidación", AMA) {
        add(rt::ControlKind::Sheet, "?Sheet1");
        const struct {
            const char* tab;
            std::vector<std::pair<const char*, const char*>> fields;
        } tabs[] = {
            {"General",
             {{"ANO", "Año Proceso :"},
              {"MES", "Mes Proceso :"},
              {"EMPLEADO", "Empleado :"},
              {"EMP_SS", "Entidad Administradora :"},
              {"SUCURSAL", "Sucursal :"},
              {"SERVICIO", "Servicio:"},
              {"DIAS_COT", "Días Cotizados :"},
              {"SAL_BAS", "Salario Básico :"},
              {"IBC", "Ingreso Base Cotización :"},
              {"COTIZ_OBL", "Cotización Obligatoria :"},
              {"TIPO_ID", "Tipo de Identificación :"},
              {"APELL_NOMB", "Apellidos y Nombres :"},
              {"DOCTO_IDENT", "Documento Identidad :"}}},
            {"General (continuación)",
             {{"NOVEDAD", "Vector de novedades :"},
              {"SALARIO", "Salario Mes :"},
              {"TARIFA", "Tarifa :"},
              {"VALOR_NETO", "Valor Neto Novedades :"},
              {"VALOR_AVP", "Cotización Voluntaria Afiliado :"},
              {"COTIZ_VAP", "Cotización Voluntaria Aportante :"},
              {"FONDO_SOLI", "Fondo Solidaridad :"},
              {"VALOR_NRET", "Valor no Retenido por Aportes :"},
              {"SUBCTA_SOLIDARIDAD", "Subcuenta de Solidaridad :"},
              {"SUBCTA_SUBSISTENCIA", "Subcuenta de Subsistencia :"},
              {"UPC_ADI", "UPC Adicional :"},
              {"VALOR_PACS", "Valor Plan Complementario de Salud :"},
              {"TARIFA_CT", "Centro de Trabajo Tarifa :"},
              {"CODIGO_CT", "Centro de Trabajo Código :"},
              {"COD_NEPS", "Código Nueva EPS :"},
              {"COD_NAFP", "Código Nueva AFP :"},
              {"CDG_CCF", "Caja de Compensación :"}}},
            {"General (continuación 2)",
             {{"VALOR_VST", "Valor Variación Transitoria del Salario :"},
              {"VALOR_SLN", "Valor Licencias No remuneradas :"},
              {"DIAS_SLN", "Días Licencia No Remunerada :"},
              {"VALOR_IGE", "Valor Incapacidad E.G. :"},
              {"DIAS_IGE", "Días Incapacidad E.G. :"},
              {"N_INCEG", "Número Incapacidad E.G. :"},
              {"VALOR_LMA", "Valor Licencia Maternidad :"},
              {"DIAS_LMA", "Días Licencia Maternidad :"},
              {"N_LICMAT", "Número Licencia Maternidad :"},
              {"VALOR_VAC", "Valor descanso Remunerado :"},
              {"DIAS_VAC", "Días Descanso Remunerado :"},
              {"VALOR_IRP", "Valor Incapacidad ARP :"},
              {"DIAS_IRP", "Días por Incapacidad ARP :"},
              {"VALOR_ARP", "Valor Enfermedad ARP :"},
              {"DIAS_ARP", "Días por Enfermedad ARP :"},
              {"NOVEDAD_V", "Vector de Novedades :"}}},
        };
        // The counter names the tabs ?Tab1 to ?Tab3 in the order of the table above, and the
        // controls of each tab take that name as their parent.
        int n = 0;
        for (const auto& t : tabs) {
            const std::string tab = "?Tab" + std::to_string(++n);
            add(rt::ControlKind::Tab, tab, t.tab).parent = "?Sheet1";
            for (const auto& [f, prompt] : t.fields) {
                // A name AMA does not have is passed over before its prompt is made, so no prompt
                // stands without an entry.
                if (!AMA.field(f)) continue;
                add(rt::ControlKind::Prompt, std::string("?AMA:") + f + ":Prompt", prompt).parent =
                    tab;
                auto& e = add(rt::ControlKind::Entry, std::string("?AMA:") + f);
                // Copied into a string because f is a plain character pointer, and == on two of
                // those would compare addresses, not text.
                const std::string field = f;
                // The rates as percentages; the work centre's may be negative.
                if (field == "TARIFA") {
                    e.var = rate_of(AMA.TARIFA, false, rate_refusal);
                } else if (field == "TARIFA_CT") {
                    e.var = rate_of(AMA.TARIFA_CT, true, centre_rate_refusal);
                } else {
                    e.var = field_of(AMA, f);
                }
                e.parent = tab;
                // The lookup button belongs to the entity code and is added right after its entry,
                // on the same tab.
                if (std::string(f) == "EMP_SS") {
                    add(rt::ControlKind::Button, "?CallLookup", "...").parent = tab;
                }
            }
        }
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        secured = {"?AMA:EMP_SS", "?CallLookup", "?OK"};
    }

    // The base class starts first, and a failure there ends the form before AMA is touched. The
    // employee's details come from EMP's buffer, so whoever opens the form for a new record must
    // have that employee loaded.
    bool Init() override {
        if (!QIRNA::FramedForm::Init()) return false;
        // A blank document number, not the request, decides whether the identity is filled in. A
        // record that already has one keeps the names and type it was saved with, even if EMP has
        // changed since.
        if (AMA.DOCTO_IDENT.blank()) {
            AMA.DOCTO_IDENT = EMP.DOCTO_IDENT.clip();
            AMA.APELL_NOMB = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
            // The record keeps one letter of the document class, so "CC" is stored as "C".
            AMA.TIPO_ID = std::string(rt::first_chars(EMP.CLASE_DOCTO.clip(), 1));
            AMA.EMPLEADO = EMP.EMPLEADO.clip();
            AMA.NROCONTRATO = EMP.NROCONTRATO.clip();
        }
        return true;
    }

    // True when the lookup ended with a choice. The chosen row is then read from ESV's buffer, so
    // nothing may reload ESV between this call and the use of the result.
    bool esv_lookup() {
        return rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, [] {
                   run_outside_lookup("BENO1:BRWESV");
               }) == rt::kRequestCompleted;
    }

    // The button always opens the lookup; a typed code opens it when ESV has no row for the
    // branch, service and entity together. Giving up the lookup after a typed code returns the
    // focus to the field and leaves the rest of the record alone.
    void entity(bool button) {
        // The three parts of the key are set before either path, because the search for a typed
        // code reads them from the buffer.
        ESV.SUCURSAL = AMA.SUCURSAL.clip();
        ESV.SERVICIO = AMA.SERVICIO.clip();
        ESV.EMP_SS = AMA.EMP_SS.clip();
        if (button) {
            if (esv_lookup()) AMA.EMP_SS = ESV.EMP_SS.clip();
        } else if (!AMA.EMP_SS.blank() && !ESV.get(ESV.ESVLLAVE)) {
            if (!esv_lookup()) {
                focus("?AMA:EMP_SS");
                return;
            }
            AMA.EMP_SS = ESV.EMP_SS.clip();
        }
        // An entity chosen in the lookup may belong to another branch or service, so the record
        // takes both from the same ESV row. When the typed code was found, these are the values
        // already there.
        AMA.SUCURSAL = ESV.SUCURSAL.clip();
        AMA.SERVICIO = ESV.SERVICIO.clip();
        // The salary is taken from the affiliation on insertion alone; choosing an entity while
        // changing a record leaves its saved salary as it is.
        if (request == rt::kInsertRecord) {
            ESE.DOCTO_IDENT = AMA.DOCTO_IDENT.clip();
            ESE.SERVICIO = AMA.SERVICIO.clip();
            if (ESE.get(ESE.ESELLAVE)) {
                AMA.SALARIO = ESE.SAL_REP;
            } else {
                // This is a warning, not a refusal: the entity stays in the record and the salary
                // keeps its earlier value.
                rt::notice("Empleado no matriculado en servicio", caption, rt::Icon::Exclamation);
            }
        }
        SER.clear();
        SER.SERVICIO = AMA.SERVICIO.clip();
        // A failed read would leave the buffer with just the key, so it is emptied and no
        // description of another service can show.
        if (!SER.get(SER.SERLLAVE)) SER.clear();
        Display();
    }

    // No record of a closed period is written, nor one whose rate typed is none: that is
    // told once, the field back on the value it had.
    bool ValidateFields() override {
        // One refusal is told per attempt, the record's rate before the work centre's. With both
        // refused, the first save reports TARIFA and the next one TARIFA_CT.
        for (const auto& [refusal, entry] : {std::pair{&rate_refusal, "?AMA:TARIFA"},
                                             std::pair{&centre_rate_refusal, "?AMA:TARIFA_CT"}}) {
            if (refusal->empty()) continue;
            rt::notice(*refusal, caption, rt::Icon::Exclamation);
            // Cleared once told, so a second save without retyping goes through with the rate the
            // record had before.
            refusal->clear();
            focus(entry);
            return false;
        }
        // The calendar is consulted last, so its notice does not appear on top of a refused rate.
        return period_open_windows_records();
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?AMA:EMP_SS" || c.name == "?CallLookup") {
            // entity takes the code from AMA and not from the control, so Update has to run before
            // it.
            Update();
            entity(c.name == "?CallLookup");
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else if (c.name == "?OK" && request == rt::kDeleteRecord &&
                   !period_open_windows_records()) {
            // A deletion in a period that is not open ends here, before the base class sees the
            // OK; the notice has already been shown.
            return;
        } else {
            QIRNA::FramedForm::TakeAccepted(c);
        }
    }
};

// The list shows AMA's records for one year, month and employee. Each line is put together on
// request: the record is loaded into AMA's buffer, its names are looked up in ESS, SUC and SER,
// and the buffer is put back. Changes go through FRMAMA.
struct RecordList : QIRNA::FramedBrowse {
    RecordList()
        : QIRNA::FramedBrowse("Beno2:SlcAMAemp", "Consulta de Autoliquidación por Empleado", AMA,
                              "SELECT * FROM AMA", "EMP_SS") {
        // Init loads these three fields into AMA's buffer before the base class starts; a field
        // added here needs a value there too.
        range_fields = {"ANO", "MES", "EMPLEADO"};
        columns = {"Emp_ss", "Sucursal",  "Servicio", "Dias_cot",   "Sal_bas",
                   "IBC",    "Cotiz_obl", "Novedad",  "Fondo_soli", "Ano",
                   "Mes",    "Empleado",  "Tarifa"};
        add(rt::ControlKind::Display, "?EMP:EMPLEADO").var = rt::bind_var(EMP.EMPLEADO);
        add(rt::ControlKind::Display, "?EMP:APELLIDO").var = rt::bind_var(EMP.APELLIDO);
        add(rt::ControlKind::Display, "?EMP:NOMBRE").var = rt::bind_var(EMP.NOMBRE);
        add(rt::ControlKind::Display, "?GLO:ANO").var = rt::bind_var(GLO.ANO);
        add(rt::ControlKind::Display, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        update_procedure = [] { BENO2::FRMAMA(); };
        secured = {"?Insert", "?Change", "?Delete", "?Select", "?Close", "?Help"};
        rt::Control& list = *control("?Browse:1");
        // The headings are 11 here, 12 for the novelties and 5 more, 28 in all, and the row
        // function must give its cells in the same order and number. Columns count from zero, so
        // index 10 is the eleventh, the vector itself.
        list.list.columns = {"Código",
                             "Descripción",
                             "Código",
                             "Nombre Sucursal",
                             "Código",
                             "Descripción",
                             "Días Cotizados",
                             "Salario Básico de Ingreso",
                             "Ingreso Base Cotización",
                             "Cotización Obligatoria",
                             "Vector de novedades"};
        for (const char* h : BENO2::novelty_column_headings()) list.list.columns.push_back(h);
        for (const char* h :
             {"Fondo Solidaridad", "Año Proceso", "Mes Proceso", "Empleado", "Tarifa"})
            list.list.columns.push_back(h);
        // The vector as it is kept is the administrator's to look at.
        list.list.technical = {10};
        // Drawing a line borrows AMA's buffer, which may hold the selected record, so it is saved
        // first. ESS, SUC and SER are not saved and stay on what was last looked up here.
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot kept = AMA.snapshot();
            AMA.restore(row(i));
            ESS.clear();
            ESS.EMP_SS = AMA.EMP_SS.clip();
            // A code without a row leaves its description empty instead of showing the one of the
            // line drawn before.
            if (!ESS.get(ESS.ESSLLAVE)) ESS.clear();
            SUC.clear();
            SUC.SUCURSAL = AMA.SUCURSAL.clip();
            if (!SUC.get(SUC.SUCLLAVE)) SUC.clear();
            SER.clear();
            SER.SERVICIO = AMA.SERVICIO.clip();
            if (!SER.get(SER.SERLLAVE)) SER.clear();
            const auto whole = [](double v) { return rt::format_number(v, "@N-12"); };
            std::vector<std::string> cells{AMA.EMP_SS.clip(),
                                           std::string(rt::first_chars(ESS.DESCRIPCION.clip(), 30)),
                                           AMA.SUCURSAL.clip(),
                                           std::string(rt::first_chars(SUC.NOMBRE_SUC.clip(), 30)),
                                           AMA.SERVICIO.clip(),
                                           std::string(rt::first_chars(SER.DESCRIPCION.clip(), 30)),
                                           rt::num_text(AMA.DIAS_COT),
                                           whole(AMA.SAL_BAS),
                                           whole(AMA.IBC),
                                           whole(AMA.COTIZ_OBL),
                                           AMA.NOVEDAD.str()};
            // The kind comes from the SER row read just above. A service that was not found has no
            // kind, so its marks keep their own positions.
            for (const std::string& m : BENO2::novelty_columns(AMA.NOVEDAD.str(), SER.TIPO.str()))
                cells.push_back(m);
            cells.push_back(whole(AMA.FONDO_SOLI));
            cells.push_back(AMA.ANO.clip());
            cells.push_back(AMA.MES.clip());
            cells.push_back(std::string(rt::first_chars(AMA.EMPLEADO.clip(), 20)));
            cells.push_back(amounts::per_thousand_percent(AMA.TARIFA));
            // The cells are already copies, so the buffer can go back without changing them.
            AMA.restore(kept);
            return cells;
        };
    }
    bool Init() override {
        // The range values must be in the buffer before the base class starts. The period comes
        // from GLO and the employee from EMP, which the caller has to have loaded.
        AMA.clear();
        AMA.ANO = GLO.ANO.clip();
        AMA.MES = GLO.MES.clip();
        AMA.EMPLEADO = EMP.EMPLEADO.clip();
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

// The record form for other libraries, by name.
[[maybe_unused]] const bool exported_windows_records =
    (rt::register_procedure("BENO2:FRMAMA", [] { BENO2::FRMAMA(); }), true);

}  // namespace

namespace BENO2 {

void SLCAMAEMP() {
    // These guards are declared before the window, so the window is destroyed first and its tables
    // are still open while it closes.
    rt::OpenedHere ama(AMA), emp(EMP), esv(ESV), ess(ESS), suc(SUC), ser(SER), ese(ESE), cat(CAT);
    // Set to zero before the list is built, so a request left by an earlier window is not taken
    // for its own.
    rt::global_request() = 0;
    RecordList w;
    w.Run();
}

// Unlike the list, the form leaves the global request alone: insertion, change and deletion behave
// differently in it. CAT is among the tables because saving and deleting consult the calendar.
void FRMAMA() {
    rt::OpenedHere ama(AMA), emp(EMP), esv(ESV), ese(ESE), ser(SER), cat(CAT);
    RecordForm f;
    f.Run();
}

}  // namespace BENO2

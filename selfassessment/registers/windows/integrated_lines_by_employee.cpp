// "Consulta de Autoliquidación Integrada por Empleado": the employee's integrated-return lines
// of the period with their bases, days, rates and contributions, the self-assessment record
// that opened each line and its novelty marks, edited through the line form.
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/ser.h"
#include "runtime/callbyname.h"
#include "runtime/form.h"
#include "runtime/period_words.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/registers/windows/framed.h"
#include "selfassessment/registers/windows/integrated_line_form.h"
#include "selfassessment/registers/windows/registers.h"

namespace BENO2 {

namespace {

// Shows the integrated-return lines of one employee and period, each joined to the self-assessment
// record and service it belongs to. For a row, the line is restored into MUA, record_of_line finds
// its AMA record, and that record's service leads to SER; the three buffers are then put back.
// Headings come from one table, which also serves the line form's prompts and the other list of
// lines. Headings and cells are matched by position alone, so both sequences must change together.
// SLCMUA opens the four tables before the window runs, and is also registered to be called by
// name.
struct FieldHeading {
    const char* field;
    const char* heading;
};

// The headings of the line's own fields the list shows: the line form's prompts too.
constexpr FieldHeading kLineHeadings[] = {
    {"IBC_PENSION", "Base de pensión"},
    {"IBC_SALUD", "Base de salud"},
    {"IBC_ARP", "Base de riesgos laborales"},
    {"IBC_CCF", "Base de caja de compensación"},
    {"DIAS_PENS", "Días de pensión"},
    {"DIAS_SALUD", "Días de salud"},
    {"DIAS_ARP", "Días de riesgos laborales"},
    {"DIAS_CCF", "Días de caja de compensación"},
    {"PORC_PENSION", "Tarifa de pensión"},
    {"COTIZ_PENSION", "Cotización a pensión"},
    {"APOR_SOLIDARIDAD", "Aporte de solidaridad"},
    {"PORC_SALUD", "Tarifa de salud"},
    {"COTIZ_SALUD", "Cotización a salud"},
    {"PORC_ARP", "Tarifa de riesgos laborales"},
    {"COTIZ_ARP", "Cotización a riesgos laborales"},
    {"APOR_CCF", "Aporte a la caja de compensación"},
    {"APOR_SENA", "Aporte al SENA"},
    {"PORC_ICBF", "Tarifa del ICBF"},
    {"APOR_ICBF", "Aporte al ICBF"},
    {"CNSMUA", "Número de la línea"},
    {"EMPLEADO", "Empleado de la línea"},
    {"PER_APO", "Periodo de los aportes"},
    {"TIPO_REG", "Tipo de registro"},
    {"NITEMPLEADOR", "NIT del empleador"},
};

// The fields the list carries after its columns, not shown.
constexpr const char* kCarriedFields[] = {"CNSMUA", "EMPLEADO", "PER_APO", "TIPO_REG",
                                          "NITEMPLEADOR"};

// The match is exact, capitals included: "IBC_SALUD" is found, "Ibc_salud" gives null. The text
// returned is a literal, so callers may keep the pointer.
const char* heading_of(std::string_view field) {
    for (const FieldHeading& h : kLineHeadings)
        if (field == h.field) return h.heading;
    return nullptr;
}

}  // namespace

const char* integrated_line_heading(std::string_view field) {
    return heading_of(field);
}

// The number is turned into text first because the picture is applied to text.
std::string integrated_line_amount(double value) {
    return rt::office_text(rt::num_text(value), "@N$15");
}

// IBC_SALUD gives "Base de salud:", with the colon added here; a field missing from the table
// keeps its prompt unchanged.
std::string integrated_line_prompt(const LineField& f) {
    const char* heading = heading_of(f.field);
    return heading ? std::string(heading) + ":" : std::string(f.prompt);
}

// Built on the first call and shared afterwards, so the reference stays valid; a caller wanting
// extra columns must add them to its own copy.
const std::vector<std::string>& integrated_lines_headings() {
    static const std::vector<std::string> headings = [] {
        // Every name passed here must be in kLineHeadings, since a null heading cannot be made
        // into a string. APOR_CCF and APOR_SENA appear twice, and the cells repeat them likewise.
        std::vector<std::string> h{
            heading_of("IBC_PENSION"),  heading_of("IBC_SALUD"),     heading_of("IBC_ARP"),
            heading_of("IBC_CCF"),      heading_of("DIAS_PENS"),     heading_of("DIAS_SALUD"),
            heading_of("DIAS_ARP"),     heading_of("DIAS_CCF"),      "Cotización obligatoria",
            heading_of("PORC_PENSION"), heading_of("COTIZ_PENSION"), heading_of("APOR_SOLIDARIDAD"),
            heading_of("PORC_SALUD"),   heading_of("COTIZ_SALUD"),   heading_of("PORC_ARP"),
            heading_of("COTIZ_ARP"),    heading_of("APOR_CCF"),      heading_of("APOR_SENA"),
            heading_of("APOR_CCF"),     heading_of("APOR_SENA"),     heading_of("PORC_ICBF"),
            heading_of("APOR_ICBF"),    "Vector de novedades"};
        // The novelty headings sit between the 23 fixed ones and the last four, so their number
        // decides where "Fondo de solidaridad" begins.
        for (const char* n : novelty_column_headings()) h.push_back(n);
        for (const char* n :
             {"Fondo de solidaridad", "Periodo", "Empleado", "Tarifa de la cotización"})
            h.push_back(n);
        return h;
    }();
    return headings;
}

std::size_t integrated_lines_novelty_vector() {
    // Zero-based: seven rows of three headings fill 0 to 20, APOR_ICBF is 21, and the vector
    // follows. A heading inserted before it moves this number.
    return 22;
}

}  // namespace BENO2

namespace {

// The self-assessment record that opened the line (its employee, period, administrator,
// branch and service) into AMA's buffer; cleared, with the period, when there is none.
void record_of_line() {
    // The buffer is cleared before the key is filled so nothing of the previous line's record
    // remains. On a miss it is cleared again, which also empties the key fields: a blank EMP_SS
    // then tells the caller no record was found.
    AMA.clear();
    AMA.ANO = GLO.ANO.clip();
    AMA.MES = GLO.MES.clip();
    AMA.EMPLEADO = MUA.EMPLEADO.clip();
    AMA.EMP_SS = MUA.EMP_SS.clip();
    AMA.SUCURSAL = MUA.SUCURSAL.clip();
    AMA.SERVICIO = MUA.SERVICIO.clip();
    if (!AMA.get(AMA.AMALLAVE1)) {
        AMA.clear();
        AMA.ANO = GLO.ANO.clip();
        AMA.MES = GLO.MES.clip();
    }
}

// The list of lines with its joined columns; the base class does the browsing, and this type
// supplies the period test, the row's cells and the form that edits a line.
struct LinesByEmployee : QIRNA::FramedBrowse {
    LinesByEmployee()
        : QIRNA::FramedBrowse("Beno2:SlcMUA", "Consulta de Autoliquidación Integrada por Empleado",
                              MUA, "SELECT * FROM MUA", "PER_APO") {
        range_fields = {"EMPLEADO"};
        // The period as the window states it: the year text followed by the month's.
        predicate = [] { return MUA.PER_APO.clip() == GLO.ANO.clip() + GLO.MES.clip(); };
        // These are the carried fields, in the order of kCarriedFields; the visible columns are
        // set separately on the list control.
        columns = {"Cnsmua", "Empleado", "Per_apo", "Tipo_reg", "Nitempleador"};
        add(rt::ControlKind::Display, "?EMP:EMPLEADO").var = rt::bind_var(EMP.EMPLEADO);
        add(rt::ControlKind::Display, "?EMP:APELLIDO").var = rt::bind_var(EMP.APELLIDO);
        add(rt::ControlKind::Display, "?EMP:NOMBRE").var = rt::bind_var(EMP.NOMBRE);
        add(rt::ControlKind::Sheet, "?CurrentTab");
        add(rt::ControlKind::Tab, "?Tab:1", "Por Documento de Identidad").parent = "?CurrentTab";
        add(rt::ControlKind::Display, "?GLO:ANO").var = rt::bind_var(GLO.ANO);
        add(rt::ControlKind::Display, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        // Inserting, changing and deleting go through the line form, which works on the line in
        // MUA's buffer.
        update_procedure = [] { BENO2::FRMMUA(); };
        secured = {"?Select", "?Insert", "?Change", "?Delete", "?Close", "?Help"};
        rt::Control& list = *control("?Browse:1");
        // The novelty vector and the carried fields are the administrator's to look at.
        list.list.columns = BENO2::integrated_lines_headings();
        list.list.technical = {BENO2::integrated_lines_novelty_vector()};
        for (const char* carried : BENO2::kCarriedFields) {
            // The size is taken before the heading is added, so it is the new column's index:
            // after 39 headings, CNSMUA is 39 and NITEMPLEADOR 43.
            list.list.technical.push_back(list.list.columns.size());
            list.list.columns.push_back(BENO2::heading_of(carried));
        }
        list.list.row = [this](std::size_t i) {
            // All three buffers are saved because finding the record overwrites AMA and finding
            // the service overwrites SER; saving MUA alone would leave the window on another
            // record.
            const rt::RecordSnapshot line = MUA.snapshot(), record = AMA.snapshot(),
                                     service = SER.snapshot();
            MUA.restore(row(i));
            record_of_line();
            SER.clear();
            SER.SERVICIO = AMA.SERVICIO.clip();
            // With no service, or one not in the table, SER is emptied so the novelty columns do
            // not use the type of an earlier row's service.
            if (AMA.SERVICIO.blank() || !SER.get(SER.SERLLAVE)) SER.clear();
            // Amounts in the system's money picture, rates as percentages, as the office reads
            // them.
            const auto v = [](double value) { return BENO2::integrated_line_amount(value); };
            const auto d = [](double days) { return rt::num_text(days); };
            const auto rate = [](double fraction) { return amounts::percent(fraction); };
            // Read from EMP_SS, which record_of_line leaves blank on a miss. Amounts and rate of
            // the record then show as empty cells rather than as zeros.
            const bool found = !AMA.EMP_SS.blank();
            std::vector<std::string> cells{
                v(MUA.IBC_PENSION),     v(MUA.IBC_SALUD),     v(MUA.IBC_ARP),
                v(MUA.IBC_CCF),         d(MUA.DIAS_PENS),     d(MUA.DIAS_SALUD),
                d(MUA.DIAS_ARP),        d(MUA.DIAS_CCF),      found ? v(AMA.COTIZ_OBL) : "",
                rate(MUA.PORC_PENSION), v(MUA.COTIZ_PENSION), v(MUA.APOR_SOLIDARIDAD),
                rate(MUA.PORC_SALUD),   v(MUA.COTIZ_SALUD),   rate(MUA.PORC_ARP),
                v(MUA.COTIZ_ARP),       v(MUA.APOR_CCF),      v(MUA.APOR_SENA),
                v(MUA.APOR_CCF),        v(MUA.APOR_SENA),     rate(MUA.PORC_ICBF),
                v(MUA.APOR_ICBF),       AMA.NOVEDAD.str()};
            // Must yield as many cells as novelty_column_headings has headings; otherwise the
            // cells after them fall under the wrong columns.
            for (const std::string& m : BENO2::novelty_columns(AMA.NOVEDAD.str(), SER.TIPO.str()))
                cells.push_back(m);
            cells.push_back(found ? v(AMA.FONDO_SOLI) : "");
            // The period shows even without a record, because record_of_line puts year and month
            // back after clearing; the employee cell is then blank.
            cells.push_back(rt::month_words(AMA.ANO.clip(), AMA.MES.clip()));
            cells.push_back(AMA.EMPLEADO.clip());
            // TARIFA has its own conversion, distinct from the one used for the line's rates; the
            // two are not interchangeable.
            cells.push_back(found ? amounts::per_thousand_percent(AMA.TARIFA) : "");
            // The carried fields, not shown.
            for (const char* f : BENO2::kCarriedFields) cells.push_back(MUA.field_text(f));
            MUA.restore(line);
            AMA.restore(record);
            SER.restore(service);
            return cells;
        };
    }
    // Buffers are prepared before the base Init: MUA carries the employee, the range field, while
    // the period is left to the predicate, which compares PER_APO with GLO's year and month.
    bool Init() override {
        WEP.PROCESO = "Beno2:SlcMUA";
        MUA.clear();
        MUA.EMPLEADO = EMP.EMPLEADO.clip();
        AMA.clear();
        AMA.ANO = GLO.ANO.clip();
        AMA.MES = GLO.MES.clip();
        return QIRNA::FramedBrowse::Init();
    }
    // Help opens a fixed topic and stops here; every other control goes on to the base class.
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Help") {
            O_TRAERTF("~Consulta_de_Autoliquidacion_por_Empleado");
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

// The variable exists only for its initialiser: the comma expression registers the procedure as
// the program's statics are set up and yields true.
[[maybe_unused]] const bool exported_integrated_lines_by_employee =
    (rt::register_procedure("BENO2:SLCMUA", [] { BENO2::SLCMUA(); }), true);

}  // namespace

namespace BENO2 {

void SLCMUA() {
    // SER is opened too, as each row may look up a service. Declared ahead of the window, the
    // tables are released after it is destroyed.
    rt::OpenedHere mua(MUA), ama(AMA), emp(EMP), ser(SER);
    LinesByEmployee w;
    w.Run();
}

}  // namespace BENO2

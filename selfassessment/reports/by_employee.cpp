/*
 * Prints one employee after another for a range of identity documents, with a detail line and an
 * export line for each record read. The frame walks the calendar rows of the period, and the first
 * of them makes the whole report inside TakeRecord. There the self-assessment records are read in
 * document order, row() fills the shared table buffers and the footer amounts, and then the detail
 * band and the export line read those same buffers. The bands are bound once, in the constructor,
 * to global buffers and members, so row() has to run before the print.
 */
#include "selfassessment/reports/by_employee.h"

#include <memory>

#include "common/money.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/ess.h"
#include "data/tables/lnv.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/novelty_letters.h"

namespace BENO2 {

namespace {

constexpr const char* kByEmployeeKey = "beno2:Aut601r";
constexpr const char* kByEmployeeDetail = "detail";

QIRNA::ReportKind report_kind_by_employee() {
    QIRNA::ReportKind k;
    k.key = kByEmployeeKey;
    k.title = "Autoliquidacion de Aportes por Empleado";
    k.area_x = 240;
    k.area_y = 1625;
    k.area_width = 13427;
    k.area_height = 8781;
    // The layout text repeats the four area numbers set above and the detail height of 219 that
    // build_bands() gives; changing one side does not change the other.
    k.layout_line =
        "#REPORT,AT(240,1625,13427,8781),PAPER(PAPER:USER,14000,11000)#DETAIL,AT(10,10,13427,219)";
    return k;
}

// The calendar rows of the period, year and month joined as the statement compares them.
std::string driver_statement_by_employee() {
    // DRIVERPEGAR supplies the SQL text between the two columns, so that year and month are
    // compared as one joined value: year 2024 and month 03 are matched as 202403.
    return "SELECT * FROM CAT WHERE CAT.ANO " + GLO.DRIVERPEGAR.clip() +
           " CAT.MES = " + FNSQLFMT(GLO.ANO.str() + GLO.MES.str()) + " ORDER BY CAT.CNSCAT";
}

// Left edges of the amount columns, measured inside the print area. Headings, fields and widths
// are all worked out from them: the salary column is 7104 - 6281 = 823 wide, so moving one edge
// also resizes its neighbour.
constexpr long kByEmployeeSalary = 6281, kByEmployeeBase = 7104, kByEmployeeRate = 7885,
               kByEmployeeContribution = 8563, kByEmployeeFund = 9406;

}  // namespace

Aut601r::Aut601r()
    : QIRNA::ReportFrame(report_kind_by_employee(), CAT, driver_statement_by_employee()) {
    build_bands();
    // The preview opens maximised.
    preview_maximised = true;
}

void Aut601r::build_bands() {
    common_header();
    rt::ReportBand& h = report.page_header;
    // Page header positions count from the paper's edge and detail positions from the print area,
    // so the column headings add the area's left edge. "Salario" stands at 240 + 6281 + 200 =
    // 6721, over a field placed at 6281.
    const long ax = kind.area_x;
    h.string("?DEL", "Del ", 1500, 900);
    h.field("?GLO:DESDE", QIRNA::MOD.DESDE, "@s12", 1900, 900);
    h.string("?AL", "Al ", 3300, 900);
    h.field("?GLO:HASTA", QIRNA::MOD.HASTA, "@s12", 3700, 900);
    const auto up = [&](const char* n, const char* t, long x) { h.string(n, t, ax + x, 1200); };
    const auto low = [&](const char* n, const char* t, long x) { h.string(n, t, ax + x, 1400); };
    up("?H1", "Dias ", 5990 - 200);
    up("?H2", "Salario", kByEmployeeSalary + 200);
    up("?H3", "Ingreso", kByEmployeeBase + 200);
    up("?H4", "Cotizacion", kByEmployeeContribution);
    up("?H5", "Fondo", kByEmployeeFund + 200);
    low("?L1", "Administradora", 31);
    low("?L2", "Sucursal ", 1646);
    low("?L3", "Servicio", 3802);
    low("?L4", "Novedades", 5073);
    low("?L5", "Cotizados", 5990 - 400);
    low("?L6", "Basico", kByEmployeeSalary + 300);
    low("?L7", "Base", kByEmployeeBase + 400);
    low("?L8", "Tarifa", kByEmployeeRate + 200);
    low("?L9", "Obligatoria", kByEmployeeContribution);
    low("?L10", "Pension", kByEmployeeFund + 200);

    // The group breaks when the identity document changes. It relies on the ORDER BY of
    // statement(), which keeps an employee's records together; in another order the same employee
    // would get several headers and footers.
    auto& g = report.group("documento", [] { return AMA.DOCTO_IDENT.str(); });
    g.header.height = 300;
    g.header.string("?DOC", "Documento :", 917, 30);
    g.header.field("?AMA:EMPLEADO", AMA.EMPLEADO, "@s20", 1677, 30);
    g.header.field("?AMA:TIPO_ID", AMA.TIPO_ID, "@s1", 3021, 30);
    g.header.field("?AMA:APELL_NOMB", AMA.APELL_NOMB, "@s30", 3365, 30);

    rt::ReportBand& d = report.detail(kByEmployeeDetail, 219);
    d.field("?AMA:EMP_SS", AMA.EMP_SS, "@s2", 31, 0);
    d.field("?ESS:DESCRIPCION", ESS.DESCRIPCION, "@s20", 281, 0);
    d.field("?AMA:SUCURSAL", AMA.SUCURSAL, "@s12", 1646, 0);
    d.field("?SUC:NOMBRE_SUC", SUC.NOMBRE_SUC, "@s20", 2479, 0);
    d.field("?AMA:SERVICIO", AMA.SERVICIO, "@s2", 3802, 0);
    d.field("?SER:DESCRIPCION", SER.DESCRIPCION, "@s15", 4010, 0);
    d.field("?LOC:NOVEDAD", NOVEDAD, "@s12", 5073, 0);
    d.field("?AMA:DIAS_COT", AMA.DIAS_COT, "@n3", 5990, 0);
    d.field("?AMA:SAL_BAS", AMA.SAL_BAS, "@n11", kByEmployeeSalary, 0,
            kByEmployeeBase - kByEmployeeSalary, rt::Align::Right);
    d.field("?AMA:IBC", AMA.IBC, "@n11", kByEmployeeBase, 0, kByEmployeeRate - kByEmployeeBase,
            rt::Align::Right);
    // The rate, kept per thousand, as a percentage.
    d.field(
        "?AMA:TARIFA", [] { return amounts::per_thousand_percent(AMA.TARIFA); }, "@s10",
        kByEmployeeRate, 0, kByEmployeeContribution - kByEmployeeRate, rt::Align::Right);
    d.field("?AMA:COTIZ_OBL", AMA.COTIZ_OBL, "@n11", kByEmployeeContribution, 0,
            kByEmployeeFund - kByEmployeeContribution, rt::Align::Right);
    d.field("?AMA:FONDO_SOLI", AMA.FONDO_SOLI, "@n11", kByEmployeeFund, 0, 900, rt::Align::Right);

    // The footer shows the values as the employee's last line left them; its amounts in
    // fourteen places, so that millions print with their separators.
    g.footer.height = 600;
    g.footer.string("?FS", "Fondo Salud", 635, 60);
    g.footer.field("?LOC:FONDOSALUD", FONDOSALUD, "@n14.2", 2125, 60);
    g.footer.string("?VC", "Valor Cotización", 2896, 60);
    g.footer.field("?LOC:IBC", IBC, "@n14.2", 4435, 60);
    g.footer.string("?TT", "Total", 5521, 60);
    g.footer.field("?LOC:BASE", BASE, "@n14.2", 6615, 60);
    g.footer.string("?GT", "Gran Total", 740, 300);
    g.footer.field("?LOC:PENSION", PENSION, "@n14.2", 2125, 300);
}

bool Aut601r::Init() {
    // A refusal by the frame ends the start before any table of this report is opened.
    if (!QIRNA::ReportFrame::Init()) return false;
    open_tables({&AMA, &CAT, &ESS, &SUC, &SER});
    return true;
}

rt::RecordAction Aut601r::ValidateRecord() {
    // TakeRecord() produces the complete report for one driver row, so a second calendar row of
    // the same period would print everything again.
    return records() > 1 ? rt::RecordAction::Stop : rt::RecordAction::Take;
}

std::string Aut601r::statement() const {
    const QIRNA::QirnaModule& m = QIRNA::MOD;
    // Both ends of the document range are included. Within an employee the lines follow
    // administrator, branch and service.
    return "SELECT * FROM AMA  WHERE  AMA.ANO " + GLO.DRIVERPEGAR.clip() +
           " AMA.MES = " + FNSQLFMT(GLO.ANO.str() + GLO.MES.str()) + " AND " +
           " AMA.DOCTO_IDENT  >= " + FNSQLFMT(m.DESDE.str()) + " AND" +
           " AMA.DOCTO_IDENT <= " + FNSQLFMT(m.HASTA.str()) +
           " ORDER BY  AMA.ANO,AMA.MES,AMA.DOCTO_IDENT,AMA.EMP_SS,AMA.SUCURSAL,AMA.SERVICIO";
}

bool Aut601r::TakeRecord() {
    const std::string sql = statement();
    // The clipboard gets the statement, so that it can be pasted and tried elsewhere; the message
    // joins the runtime's error, the driver's text and the same statement.
    const auto fail = [&] {
        rt::set_clipboard(sql);
        return stop_on_error(rt::error_text() + " AMA " + rt::driver_message() + " " + sql);
    };
    // The administrators, branches, services and novelties' letters the records name: a few
    // rows the report writes none of, each read once a run.
    rt::KeptReadsHere kept_administrators(ESS), kept_branches(SUC), kept_services(SER),
        kept_letters(LNV);
    if (!AMA.send_sql(sql)) return fail();
    // Both are reset here so that the first record counts as a new employee, even when its
    // document is blank and so equals the cleared previous_document.
    first_row = true;
    previous_document.clear();
    long rows = 0;
    while (AMA.next()) {
        // When keep_responsive() answers false the loop stops early and the report ends without an
        // error; the lines already printed stay in it.
        if (!keep_responsive(++rows)) return true;
        row();
        report.print(kByEmployeeDetail);
        export_row();
    }
    // next() also returns false when a read fails, so the error code tells the normal end of the
    // records from a broken read.
    if (rt::error_code() != rt::kNoRecordAvailable) return fail();
    return true;
}

void Aut601r::row() {
    // The footer amounts are cleared at the employee's first record and then kept from line to
    // line. A pension line therefore leaves the health amounts of an earlier line in place.
    if (first_row || AMA.DOCTO_IDENT.str() != previous_document) {
        FONDOSALUD = BASE = IBC = PENSION = 0;
    }
    first_row = false;
    previous_document = AMA.DOCTO_IDENT.str();
    NOVEDAD = AMA.NOVEDAD.str();
    if (QIRNA::MOD.CVTLNV.clip() == "1") {
        NOVEDAD = QIRNA::novelty_letters(AMA.NOVEDAD_V.str(), AMA.SERVICIO.str(), AMA.EMP_SS.str());
    }
    // A code with no row leaves a cleared buffer, so the line prints a blank description and
    // neither the previous record's nor the code just looked for.
    const auto fetch = [](rt::Table& t, const rt::Key* k) {
        if (!t.get(k)) t.clear();
    };
    ESS.clear();
    ESS.EMP_SS = AMA.EMP_SS.str();
    fetch(ESS, ESS.ESSLLAVE);
    SER.clear();
    SER.SERVICIO = AMA.SERVICIO.str();
    fetch(SER, SER.SERLLAVE);
    SUC.clear();
    SUC.SUCURSAL = AMA.SUCURSAL.str();
    fetch(SUC, SUC.SUCLLAVE);
    const std::string tipo = rt::upper(SER.TIPO.str());
    // A health record of 120000 gives a fund part of 120000 / 12 = 10000, a total of 120000 and a
    // remainder of 110000. The amounts are assigned, not added, so a later health record of the
    // same employee replaces them. BASE and IBC here are the report's own members, not the
    // record's columns.
    if (tipo == "S") {
        FONDOSALUD = rt::round_to(AMA.COTIZ_OBL / 12, 1);
        BASE = rt::round_to(AMA.COTIZ_OBL, 1);
        IBC = rt::round_to(BASE - FONDOSALUD, 1);
    }
    // The pension total includes the solidarity fund: 160000 and 10000 give 170000.
    if (tipo == "P") PENSION = AMA.COTIZ_OBL + AMA.FONDO_SOLI;
}

void Aut601r::export_row() {
    using QIRNA::export_number;
    // The export takes the novelty as stored, even when the printed column shows letters. The
    // order of the values is the order of the exported columns.
    export_line({ESS.DESCRIPCION.str(), AMA.NOVEDAD.str(), export_number(AMA.DIAS_COT),
                 export_number(AMA.SAL_BAS), export_number(AMA.IBC),
                 export_number(AMA.TARIFA, true), export_number(AMA.COTIZ_OBL),
                 export_number(AMA.FONDO_SOLI), AMA.EMP_SS.str(), AMA.SUCURSAL.str(),
                 SUC.NOMBRE_SUC.str(), SER.DESCRIPCION.str(), AMA.SERVICIO.str()});
}

int AUT601R() {
    auto r = std::make_unique<Aut601r>();
    return r->run();
}

}  // namespace BENO2

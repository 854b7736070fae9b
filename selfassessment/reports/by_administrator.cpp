/*
 * Prints the month's self-assessment records grouped by administrator, branch and service, with
 * totals per group, a health-fund block and a pension total, and exports one line per record. The
 * calendar query drives the frame but a single calendar row is taken; TakeRecord then streams the
 * records from AMA itself. For each record, row loads the related tables, lets the health and
 * pension steps close the previous group, and prints the detail. The bands are built once and show
 * table buffers and members as they stand when printed, so values must be set before each print.
 * The steps detect a group's end by a change of key, which needs the records sorted by that key.
 */
#include "selfassessment/reports/by_administrator.h"

#include <memory>

#include "common/money.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/ess.h"
#include "data/tables/lnv.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/novelty_letters.h"

namespace BENO2 {

namespace {

constexpr const char* kByAdministratorKey = "beno2:Aut600r";
// Band names tie the building of a band to its printing: the same constant is used in build_bands,
// in the totals and in the print calls.
constexpr const char* kDetail = "detail";
constexpr const char* kHealthBand = "fondo salud";
constexpr const char* kPensionBand = "gran total";

// The detail columns' places; a right-aligned amount ends where the next column begins.
constexpr long kSalary = 4240, kBase = 5115, kContribution = 5917, kFund = 6875, kRate = 7615;
// Place of the hidden counter and also the right edge of the rate column, which is therefore 8333
// - 7615 = 718 wide.
constexpr long kHidden = 8333;

QIRNA::ReportKind report_kind() {
    QIRNA::ReportKind k;
    k.key = kByAdministratorKey;
    k.title = "Autoliquidacion de Aportes";
    k.paper_width = 14000;
    k.paper_height = 11000;
    k.area_x = 385;
    k.area_y = 1667;
    k.area_width = 13260;
    k.area_height = 8656;
    // The layout text repeats the paper and area numbers set above, so a change to one has to be
    // made in the other.
    k.layout_line =
        "#REPORT,AT(385,1667,13260,8656),PAPER(PAPER:USER,14000,11000)#DETAIL,AT(,,,240)";
    return k;
}

// The rows chosen here serve to start the report; the records printed come from the query in
// statement.
std::string driver_statement() {
    return "SELECT * FROM CAT WHERE CAT.ANO = " + FNSQLFMT(GLO.ANO.clip()) +
           " AND CAT.MES = " + FNSQLFMT(GLO.MES.clip()) + " ORDER BY CAT.CNSCAT";
}

// The service's kind and health-fund share, read without disturbing SER's buffer.
struct ServiceFacts {
    // A service that is not found gives an empty kind and a share of zero, so it counts neither as
    // health nor as pension.
    std::string tipo;
    double porc_fondo = 0;
};
ServiceFacts service_facts(const std::string& service) {
    // The steps ask about the previous group's service while SER already holds the new record's,
    // which the group header and the export still need.
    const rt::RecordSnapshot kept = SER.snapshot();
    SER.clear();
    SER.SERVICIO = service;
    ServiceFacts f;
    if (SER.get(SER.SERLLAVE)) {
        f.tipo = SER.TIPO.str();
        f.porc_fondo = SER.PORC_FONDO;
    }
    SER.restore(kept);
    return f;
}

// The sums of a group footer: the count and four amounts, under their detail columns.
void footer_totals(rt::ReportBand& band, const std::string& group, const std::string& label,
                   const char* amount_picture, Aut600r& r) {
    using Reset = rt::ReportControl::Reset;
    band.string("?LABEL", label, 1021, 0);
    // The count adds up NRO, which row sets to 1 just before each detail line is printed.
    band.sum(
            "?NRO", [&r] { return r.NRO; }, "@n6", 3313, 0, 0, Reset::Group, group)
        .align = rt::Align::Left;
    // A pointer to the field lets one lambda make the four amounts. The inner lambda copies that
    // pointer because it is called at print time, long after this parameter is gone.
    const auto amount = [&](const char* name, double AmaTable::*field, long x, long width) {
        band.sum(
                name, [field] { return AMA.*field; }, amount_picture, x, 0, width, Reset::Group,
                group)
            .detail = kDetail;
    };
    // Each width is the distance to the next column: the salary starts at 4240 and is 875 wide, so
    // it ends at 5115, where the base begins.
    amount("?SAL_BAS", &AmaTable::SAL_BAS, kSalary, kBase - kSalary);
    amount("?IBC", &AmaTable::IBC, kBase, kContribution - kBase);
    amount("?COTIZ_OBL", &AmaTable::COTIZ_OBL, kContribution, kFund - kContribution);
    amount("?FONDO_SOLI", &AmaTable::FONDO_SOLI, kFund, kRate - kFund);
    // Ties the count to the detail band as well; the amounts were tied when they were made.
    for (auto& c : band.controls) {
        if (c.kind == rt::ReportControl::Total) c.detail = kDetail;
    }
}

}  // namespace

// The driver query is formed from GLO during construction, so the year and month must be set
// before the object is created.
Aut600r::Aut600r() : QIRNA::ReportFrame(report_kind(), CAT, driver_statement()) {
    build_bands();
}

// Runs once, before a record has been read, so what is placed here are links to buffers and
// members, not values. The details and the footers share the column constants to stay aligned.
void Aut600r::build_bands() {
    common_header();
    rt::ReportBand& h = report.page_header;
    h.field("?AMA:EMP_SS", AMA.EMP_SS, "@s2", 3573, 750);
    h.field("?AMA:SUCURSAL", AMA.SUCURSAL, "@s12", 3771, 750);
    h.field("?AMA:SERVICIO", AMA.SERVICIO, "@s2", 4615, 750);
    // Detail positions count from the left edge of the print area, but the page header's count
    // from the paper's edge. Adding 385 puts a heading at 1021 on 1406, above its column.
    const long ax = kind.area_x;
    // Headings have up to two lines; an empty or null one makes no control.
    const auto heading = [&](const char* name, const char* upper, const char* lower, long x) {
        if (upper && *upper) h.string(std::string(name) + "1", upper, ax + x, 1083);
        if (lower && *lower) h.string(std::string(name) + "2", lower, ax + x, 1271);
    };
    heading("?DOC", "Documento", "", 31);
    heading("?NOM", "Apellidos        Nombre", "", 1021);
    heading("?NOV", "Novedades", "", 3156);
    heading("?DIAS", "Dias ", "Cotizados", 3979 - 300);
    heading("?SAL", "Salario", "Basico", kSalary + 200);
    heading("?IBC", "Ingreso", "Base", kBase + 200);
    heading("?COT", "Cotizacion", "Obligatoria", kContribution);
    heading("?FON", "Fondo", "Pension", kFund + 100);
    heading("?TAR", "Tarifa", "", kRate + 300);

    // Three nested groups: administrator, branch, service.
    report.group("administradora", [] { return AMA.EMP_SS.str(); });
    // The order of these calls sets the nesting, and it must match the order of the sort in
    // statement.
    report.group("sucursal", [] { return AMA.SUCURSAL.str(); });
    report.group("servicio", [] { return AMA.SERVICIO.str(); });
    // Found once all three are made (a group added moves the others).
    auto& admin = *report.find_group("administradora");
    auto& branch = *report.find_group("sucursal");
    auto& service = *report.find_group("servicio");
    // The header prints when a service group starts (every new branch and administrator
    // starts one): three lines.
    service.header.height = 780;
    rt::ReportBand& gh = service.header;
    gh.string("?ADM", "Adminitradora :", 31, 60);
    gh.field("?GH:EMP_SS", AMA.EMP_SS, "@s2", 1700, 60);
    gh.field("?ESS:DESCRIPCION", ESS.DESCRIPCION, "@s30", 2100, 60);
    gh.string("?SUC", "Sucursal :", 31, 300);
    gh.field("?GH:SUCURSAL", AMA.SUCURSAL, "@s12", 1700, 300);
    gh.field("?SUC:NOMBRE_SUC", SUC.NOMBRE_SUC, "@s30", 3100, 300);
    gh.field("?SUC:NIT", SUC.NIT, "@s15", 6400, 300);
    gh.field("?SUC:DV", SUC.DV, "@s1", 8100, 300);
    gh.field("?SUC:TIPO_NIT", SUC.TIPO_NIT, "@s1", 8400, 300);
    gh.string("?SER", "Servicio", 31, 540);
    gh.field("?GH:SERVICIO", AMA.SERVICIO, "@s2", 1700, 540);
    gh.field("?LOC:SERVICIO1", SERVICIO1, "@s30", 2100, 540);

    rt::ReportBand& d = report.detail(kDetail, 240);
    d.field("?AMA:EMPLEADO", AMA.EMPLEADO, "@s12", 31, 0);
    d.field("?AMA:TIPO_ID", AMA.TIPO_ID, "@s1", 865, 0);
    d.field("?AMA:APELL_NOMB", AMA.APELL_NOMB, "@s30", 1021, 0);
    d.field("?LOC:NOVEDAD", NOVEDAD, "@s12", 3156, 0);
    d.field("?AMA:DIAS_COT", AMA.DIAS_COT, "@n3", 3979, 0);
    d.field("?AMA:SAL_BAS", AMA.SAL_BAS, "@n11", kSalary, 0, kBase - kSalary, rt::Align::Right);
    d.field("?AMA:IBC", AMA.IBC, "@n11", kBase, 0, kContribution - kBase, rt::Align::Right);
    d.field("?AMA:COTIZ_OBL", AMA.COTIZ_OBL, "@n11", kContribution, 0, kFund - kContribution,
            rt::Align::Right);
    d.field("?AMA:FONDO_SOLI", AMA.FONDO_SOLI, "@n11", kFund, 0, kRate - kFund, rt::Align::Right);
    // The rate, kept per thousand, as a percentage.
    d.field(
        "?AMA:TARIFA", [] { return amounts::per_thousand_percent(AMA.TARIFA); }, "@s10", kRate, 0,
        kHidden - kRate, rt::Align::Right);
    // Not shown, but it keeps the counter in the detail band.
    d.field("?LOC:NRO", NRO, "@n6", kHidden, 0).hidden = true;

    service.footer.height = 300;
    footer_totals(service.footer, "servicio", "Total Servicio .......", "@n11", *this);
    branch.footer.height = 300;
    footer_totals(branch.footer, "sucursal", "Total Sucursal .......", "@n11", *this);
    admin.footer.height = 360;
    footer_totals(admin.footer, "administradora", "Total Administradora .......", "@n12", *this);

    // The health fund's block and the pension total, outside the groups.
    rt::ReportBand& fund = report.free_band(kHealthBand, 780);
    // One line of a closing block: label, group label and amount. The width 5917 - 4240 + 958 =
    // 2635 makes the amount end at 6875, the right edge of the contribution column.
    const auto block_line = [](rt::ReportBand& b, const std::string& n, const char* label, long y,
                               rt::CString<13>& entity, double& value) {
        b.string("?" + n, label, 1021, y);
        b.field("?E" + n, entity, "@s12", 2521, y);
        b.field("?V" + n, value, "@n14b", kSalary, y, kContribution - kSalary + 958,
                rt::Align::Right);
    };
    block_line(fund, "FONDO", "Fondo Salud", 60, ENTIDADS, FONDOSALUD);
    // This IBC is the report's own member, the health total less the fund's part, and not the base
    // in AMA.IBC.
    block_line(fund, "VALOR", "Valor Cotización", 300, ENTIDADS, IBC);
    block_line(fund, "TOTAL", "Total", 540, ENTIDADS, BASE);
    rt::ReportBand& pension = report.free_band(kPensionBand, 300);
    block_line(pension, "GRAN", "GRAN TOTAL", 30, ENTIDADP, PENSION);

    // Every page: the detail lines printed so far in the whole report.
    rt::ReportBand& foot = report.page_footer;
    // The page footer is placed from the paper's edge: 1667 + 8656 + 100 = 10423, just below the
    // detail area.
    foot.x = kind.area_x;
    foot.y = kind.area_y + kind.area_height + 100;
    foot.string("?TOTEMP", "Total de Empleados :", 1021, 0);
    foot.sum(
            "?NROTOT", [this] { return NRO; }, "@n8", 3000, 0, 0, rt::ReportControl::Reset::Never)
        .detail = kDetail;
}

// The tables are opened after the base class has started, and not at all when it fails.
bool Aut600r::Init() {
    if (!QIRNA::ReportFrame::Init()) return false;
    open_tables({&AMA, &CAT, &ESS, &LNV, &SUC, &SER});
    return true;
}

rt::RecordAction Aut600r::ValidateRecord() {
    // The calendar has a row per form type; the report prints once.
    return records() > 1 ? rt::RecordAction::Stop : rt::RecordAction::Take;
}

void Aut600r::read_parameters() {
    mnj_contrat =
        LEERVSV("Fc025:Mnj_Contrat", 0, "Maneja contratos directos Directo", "Alfanumerica", "N");
    cod_cc_di = LEERVSV("Fc025:Cod_CC_DI", 0, "Codigo Centro Costo Directo", "Alfanumerica", "01");
    cod_dp_di = LEERVSV("Fc025:Cod_DP_DI", 0, "Codigo Departamento Directo", "Alfanumerica", "DI");
}

// Uses the settings loaded by read_parameters, so that must have run first. The period always
// limits the query; the range of entities and the department are added on their own conditions.
std::string Aut600r::statement() const {
    const QIRNA::QirnaModule& m = QIRNA::MOD;
    std::string sql = "SELECT * FROM AMA  WHERE  AMA.ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
                      " AMA.MES = " + FNSQLFMT(GLO.MES.clip());
    // The limits apply to the three codes joined as one text, not to each code alone. From 01, B,
    // S to 02, A, P, a record of administrator 01 and branch Z is included, though Z lies beyond
    // A.
    if (m.TPINF_AUT.clip() == "E") {
        const std::string joined = " AMA.EMP_SS " + GLO.DRIVERPEGAR.clip() + " AMA.SUCURSAL " +
                                   GLO.DRIVERPEGAR.clip() + " AMA.SERVICIO ";
        sql += " AND " + joined +
               " >= " + FNSQLFMT(m.EMP_SS.str() + m.SUCURSAL.str() + m.SERVICIO.str()) + " AND " +
               joined +
               " <= " + FNSQLFMT(m.EMP_SS_H.str() + m.SUCURSAL_H.str() + m.SERVICIO_H.str());
    }
    // Both conditions are needed: with the setting at its default "N" the department code has no
    // effect. When applied, the filter keeps employees whose DPTO is known and different; in SQL a
    // null DPTO does not pass <>, nor does a record whose employee is not in EMP.
    if (!cod_dp_di.clip().empty() && rt::upper(mnj_contrat.clip()) == "S") {
        sql += std::string(" AND ") + " EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP " +
               " WHERE DPTO <> " + FNSQLFMT(cod_dp_di.clip()) + ")";
    }
    // The first three columns are the group key, and the steps rely on a group's records being
    // together: one split in two would print its block twice. The document number just orders the
    // lines inside a group.
    sql += " ORDER BY AMA.EMP_SS,AMA.SUCURSAL,AMA.SERVICIO,AMA.DOCTO_IDENT";
    return sql;
}

// The same fields, in the same order, as the sort. Both steps compare this with the key they kept
// to see that a group has ended.
std::string Aut600r::group_key() const {
    return AMA.EMP_SS.str() + AMA.SUCURSAL.str() + AMA.SERVICIO.str();
}

// The key for reading: without padding, 05, 001 and S1 give "05001S1 ....".
std::string Aut600r::group_label() const {
    return rt::clip(AMA.EMP_SS.str()) + rt::clip(AMA.SUCURSAL.str()) +
           rt::clip(AMA.SERVICIO.str()) + " ....";
}

// Clears what an earlier run may have left, streams the records through row and then closes the
// last group. Errors in sending the query and in reading the records both end through
// stop_on_error.
bool Aut600r::TakeRecord() {
    previous_health_key.clear();
    previous_health_service.clear();
    previous_pension_key.clear();
    previous_pension_service.clear();
    health_sum = solidarity_sum = PENSION = 0;
    read_parameters();
    const std::string sql = statement();
    // The administrators, branches, services and novelties' letters the records name: a few
    // rows the report writes none of, each read once a run.
    rt::KeptReadsHere kept_administrators(ESS), kept_branches(SUC), kept_services(SER),
        kept_letters(LNV);
    // The month's records read as the loop asks for them, never all held at once.
    if (!AMA.send_sql_streaming(sql)) {
        return stop_on_error(std::to_string(rt::error_code()) + " " + rt::driver_message());
    }
    long rows = 0;
    bool read = AMA.next();
    if (read) {
        // The first record's key is taken as the previous one, so its row looks like a
        // continuation and no block is printed for a group that never existed.
        previous_health_key = previous_pension_key = group_key();
        previous_health_service = previous_pension_service = AMA.SERVICIO.str();
    }
    for (; read; read = AMA.next()) {
        // When the run is interrupted here, it ends without the closing blocks, whose sums would
        // cover part of the last group.
        if (!keep_responsive(++rows)) return true;
        row();
    }
    // next gives false both at the end of the data and on a failure; the error code tells them
    // apart, so a broken read is not printed as a complete report.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        return stop_on_error(std::to_string(rt::error_code()) + " " + rt::driver_message());
    }
    // Without records there is no last group, and SER would hold nothing that belongs to this run.
    if (rows > 0) closing_blocks();
    return true;
}

void Aut600r::row() {
    // Zero while the steps may print blocks, and 1 again just before the detail, so a record
    // counts once.
    NRO = 0;
    const auto fetch = [](rt::Table& t, const rt::Key* k) {
        // A missing row empties the buffer, so no name from the previous record is printed beside
        // this one's code.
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
    SERVICIO1 = SER.DESCRIPCION.str();
    NOVEDAD = AMA.NOVEDAD.str();
    // The marks are shown as kept unless this option is "1", when they are replaced by letters
    // worked out from NOVEDAD_V for the service and administrator.
    if (QIRNA::MOD.CVTLNV.clip() == "1") {
        NOVEDAD = QIRNA::novelty_letters(AMA.NOVEDAD_V.str(), AMA.SERVICIO.str(), AMA.EMP_SS.str());
    }
    // Both steps need SER loaded with this record's service, and they run before the detail so
    // that a finished group's blocks come out ahead of the new group's first line.
    health_step();
    pension_step();
    NRO = 1;
    report.print(kDetail);
    export_row();
}

// Works from health_sum and expects ENTIDADS still to hold the finished group's label. It leaves
// its results in members because the band reads them when printed.
void Aut600r::health_fund_block(const std::string& service) {
    const ServiceFacts f = service_facts(service);
    const double share = f.porc_fondo;
    // A share of 12 or more divides the sum; a smaller one is a percentage of it. A sum of 1200
    // gives 100 with a share of 12 and 96 with a share of 8. A share of zero takes the second
    // path, so nothing is divided by zero.
    const double fund = share >= 12 ? health_sum / share : health_sum * share / 100;
    FONDOSALUD = fund;
    BASE = rt::round_to(health_sum, 1);
    // Taken from the rounded total and the unrounded fund: a sum of 1000 with a share of 12 gives
    // a fund of 83.33 and 917 here.
    IBC = rt::round_to(BASE - FONDOSALUD, 1);
    report.print(kHealthBand);
}

// Adds up the contributions of a health group and prints its block when the next group begins.
// With 100 and 200 in one group and 50 in the next, the third record prints the block for 300 and
// starts again at 50.
void Aut600r::health_step() {
    FONDOSALUD = 0;
    BASE = 0;
    const bool health = SER.TIPO.str() == "S";
    if (group_key() == previous_health_key) {
        if (health) {
            health_sum += AMA.COTIZ_OBL;
            ENTIDADS = group_label();
        }
        return;
    }
    // The finished group's block, from its own service (SER now holds the new row's).
    if (service_facts(previous_health_service).tipo == "S") {
        // Must come before the sum and the label are replaced below, since the block prints both.
        health_fund_block(previous_health_service);
    }
    FONDOSALUD = 0;
    BASE = 0;
    health_sum = 0;
    if (health) {
        health_sum = AMA.COTIZ_OBL;
        ENTIDADS = group_label();
    }
    // The key moves on after the block is printed, because until then the previous service is
    // still needed.
    previous_health_key = group_key();
    previous_health_service = AMA.SERVICIO.str();
}

// The same pattern for pension groups, with two sums. The total is per group of administrator,
// branch and service, in spite of its label: it returns to zero after each printing.
void Aut600r::pension_step() {
    const bool pension = rt::upper(SER.TIPO.str()) == "P";
    if (group_key() == previous_pension_key) {
        if (pension) {
            PENSION += AMA.COTIZ_OBL;
            solidarity_sum += AMA.FONDO_SOLI;
            ENTIDADP = group_label();
        }
        return;
    }
    if (rt::upper(service_facts(previous_pension_service).tipo) == "P") {
        // The solidarity amounts join the total just when the group closes. Contributions of 100
        // and 200 with solidarity of 10 and 5 print 315, while PENSION stood at 300 until then.
        PENSION += solidarity_sum;
        report.print(kPensionBand);
        PENSION = 0;
        solidarity_sum = 0;
        ENTIDADP = "";
    }
    if (pension) {
        // PENSION is zero at this point: it was reset after the last pension block, or kept at
        // zero through the groups of other kinds.
        PENSION += AMA.COTIZ_OBL;
        solidarity_sum += AMA.FONDO_SOLI;
        ENTIDADP = group_label();
    } else {
        PENSION = 0;
        solidarity_sum = 0;
        ENTIDADP = "";
    }
    previous_pension_key = group_key();
    previous_pension_service = AMA.SERVICIO.str();
}

// A block is normally printed by the first record of the next group, which the last group does not
// have. SER still holds the last record's service, so its kind decides which of the two blocks is
// printed, if either.
void Aut600r::closing_blocks() {
    const std::string tipo = rt::upper(SER.TIPO.str());
    if (tipo == "P") {
        PENSION += solidarity_sum;
        report.print(kPensionBand);
    } else if (tipo == "S") {
        health_fund_block(AMA.SERVICIO.str());
    }
}

void Aut600r::export_row() {
    using QIRNA::export_number;
    // The values are told apart by position alone, so the order is part of the export's format.
    // The rate goes out per thousand, as kept, though the printed line shows a percentage, and
    // PENSION is the group's running sum up to this record.
    export_line({export_number(AMA.SAL_BAS),
                 AMA.EMPLEADO.str(),
                 AMA.TIPO_ID.str(),
                 AMA.APELL_NOMB.str(),
                 NOVEDAD.str(),
                 export_number(AMA.DIAS_COT),
                 export_number(AMA.IBC),
                 export_number(AMA.TARIFA, true),
                 export_number(AMA.COTIZ_OBL),
                 export_number(AMA.FONDO_SOLI),
                 export_number(NRO, true),
                 export_number(IBC, true),
                 export_number(FONDOSALUD),
                 ENTIDADS.str(),
                 ENTIDADS.str(),
                 export_number(BASE),
                 "Fondo Salud",
                 "Valor Cotización",
                 export_number(IBC),
                 ENTIDADS.str(),
                 "Total",
                 "GRAN TOTAL",
                 ENTIDADP.str(),
                 export_number(PENSION)});
}

// The period and the selection are read from the shared globals, so they must be set before this
// call; the result is whatever run returns.
int AUT600R() {
    auto r = std::make_unique<Aut600r>();
    return r->run();
}

}  // namespace BENO2

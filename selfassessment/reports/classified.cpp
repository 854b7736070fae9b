// The classified self-assessment report: the records the classification's condition selects,
// grouped by the chosen fields' values, with running totals on every page and two summaries
// at the end; and its heading routine.
#include "selfassessment/reports/classified.h"

#include <memory>

#include "common/classification/window.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "data/field_names.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/lnv.h"
#include "data/tables/nom.h"
#include "data/tables/nvs.h"
#include "data/tables/ofi.h"
#include "data/tables/rel.h"
#include "data/tables/rsi.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/vsv.h"
#include "data/tables/wdum.h"
#include "runtime/callbyname.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/process.h"
#include "runtime/table.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/novelty_letters.h"
#include "selfassessment/reports/report_frame.h"

namespace BENO2 {

namespace {

// The name ties the totals to the detail band: counts and sums carry it, and row() prints under
// it. The summary lines have other band names and so stay out of the totals.
constexpr const char* kClassifiedDetail = "detail";
// The structure classifications, as their dimensions are named.
constexpr const char* kStructureNames[] = {
    "Area",          "Depto",    "Ccosto",      "Ubicacion", "Grupo",   "Subgrupo", "Nivel",
    "ClaseEmpleado", "Division", "SubDivision", "Proyecto",  "Seccion", "Sucursal"};

QIRNA::ReportKind report_kind_classified() {
    QIRNA::ReportKind k;
    k.key = "beno2:Aut600Cla";
    k.title = "Autoliquidacion de Aportes Clasificado";
    k.area_x = 365;
    k.area_y = 1760;
    k.area_width = 12333;
    k.area_height = 6354;
    // The text repeats the area set above and the detail height of 281 used in build_bands();
    // neither follows a change of the other.
    k.layout_line =
        "#REPORT,AT(365,1760,12333,6354),PAPER(PAPER:USER,14000,11000)#DETAIL,AT(,,,281)";
    return k;
}

// When no row is found the buffer is cleared, so a description read afterwards is blank and not
// that of an earlier record.
bool fetch(rt::Table& t, const rt::Key* k) {
    if (t.get(k)) return true;
    t.clear();
    return false;
}

// The administrator, branch and service of the row the heading is made for.
struct RowCodes {
    // Held as plain text so that one heading routine can serve both the AMA and the NVS records.
    std::string entity, branch, service;
};

// The description of one chosen entry, looked up with that entry's own value.
std::string description(const QclEntry& q, const std::string& value, const RowCodes& row) {
    // The name is compared in capitals, so its case does not matter. Payroll, trade and the two
    // relations take their codes from the EMP buffer, administrator, branch and service from the
    // row, and the structure classifications use the value passed in. EMP must therefore hold the
    // row's employee before this is called.
    const std::string name = rt::upper(rt::clip(q.CLASIFICA.str()));
    if (name == "NOMINA") {
        NOM.clear();
        NOM.TIPO_NOM = EMP.TIPO_NOM.str();
        NOM.CLASE_NOM = EMP.CLASE_NOM.str();
        fetch(NOM, NOM.NOMLLAVE);
        return rt::clip(NOM.DESCRIPCION.str());
    }
    if (name == "OFICIO") {
        OFI.clear();
        OFI.OFICIO = EMP.OFICIO.str();
        fetch(OFI, OFI.OFILLAVE);
        return rt::clip(OFI.DESCRIPCION.str());
    }
    if (name == "RELACION LABORAL") {
        REL.clear();
        REL.REL_LABORAL = EMP.REL_LABORAL.str();
        fetch(REL, REL.RELLLAVE);
        return rt::clip(REL.DESCRIPCION.str());
    }
    if (name == "RELACION SINDICAL") {
        RSI.clear();
        RSI.REL_SINDICAL = EMP.REL_SINDICAL.str();
        fetch(RSI, RSI.RSILLAVE);
        return rt::clip(RSI.DESCRIPCION.str());
    }
    if (name == "EMPRESA SUCURSAL") {
        ESS.clear();
        ESS.EMP_SS = row.entity;
        fetch(ESS, ESS.ESSLLAVE);
        SUC.clear();
        SUC.SUCURSAL = row.branch;
        fetch(SUC, SUC.SUCLLAVE);
        // The blank between the two descriptions stays even when one of them is missing.
        return rt::clip(ESS.DESCRIPCION.str()) + " " + rt::clip(SUC.DESCRIPCION.str());
    }
    if (name == "SERVICIO") {
        SER.clear();
        SER.SERVICIO = row.service;
        fetch(SER, SER.SERLLAVE);
        return rt::clip(SER.DESCRIPCION.str());
    }
    // A structure classification typed in any case is looked up under its dimension's name.
    std::string index;
    // "CCOSTO" or "ccosto" both become "Ccosto", the spelling then used as the index in the
    // lookups below.
    for (const char* s : kStructureNames)
        if (name == rt::upper(s)) index = s;
    // A classification without descriptions of its own, such as "DOCTO IDENTIDAD", ends here with
    // an empty text.
    if (index.empty()) return "";
    // This call comes before DTR.IND_CIA is read below. A blank answer means that there is nothing
    // to describe.
    if (rt::clip(VERDTR(index)).empty()) return "";
    // With the company mark set, the same code can have a different description in each company,
    // so the user's company is part of the key; otherwise index and code are enough.
    if (DTR.IND_CIA) {
        DTX.clear();
        DTX.INDICE = index;
        DTX.CODIGO = value;
        DTX.COMPANIA = GLO.CIAUSR.str();
        fetch(DTX, DTX.DTXLLAVE);
        return rt::clip(DTX.DESCRIPCION.str());
    }
    DTS.clear();
    DTS.INDICE = index;
    DTS.CODIGO = value;
    fetch(DTS, DTS.DTSLLAVE);
    return rt::clip(DTS.DESCRIPCION.str());
}

// The record's summaries: per group value, and per group value and kind of service.
void accumulate() {
    // Reads the service and the contribution setting for the record in AMA. This also replaces
    // whatever SER held, though with the record's own service.
    SER.clear();
    SER.SERVICIO = AMA.SERVICIO.str();
    fetch(SER, SER.SERLLAVE);
    ESV.clear();
    ESV.EMP_SS = AMA.EMP_SS.str();
    ESV.SUCURSAL = AMA.SUCURSAL.str();
    ESV.SERVICIO = AMA.SERVICIO.str();
    fetch(ESV, ESV.ESVLLAVE);
    const std::string tipo = rt::upper(SER.TIPO.str());
    // Whatever is neither pension nor health counts as risks, including a service not found, whose
    // type is blank.
    const std::string kind = tipo == "P" ? "Pensión" : tipo == "S" ? "Salud" : "Riesgos";
    // The value and description come from the globals that classification_heading() has just
    // filled, so this must run after they are set and before the group value is blanked for the
    // identity document.
    const std::string value = rt::clip(GLO.RPMTO.str());
    const std::string desc = rt::clip(GLO.DESCPMTO.str());
    QIRNA::QirnaModule& m = QIRNA::MOD;
    const double contribution = AMA.COTIZ_OBL;
    // A hit loads the entry into the queue's buffer; the additions are made there and take effect
    // in the queue with put().
    if (m.QRS.get_first([&](const QIRNA::QrsEntry& e) { return e.CAMPO.str() == value; })) {
        QIRNA::QrsEntry& e = m.QRS.buffer;
        e.SAL_BAS += AMA.SAL_BAS;
        e.IBC += AMA.IBC;
        // QRS keeps this one amount as text, so it is turned into a number, added to and turned
        // back. In QRA the same amount is a plain number.
        e.COTIZ_OBL = rt::num_text(rt::to_number(e.COTIZ_OBL.str()) + contribution);
        e.FONDO_SOLI += AMA.FONDO_SOLI;
        (kind == "Pensión" ? e.PENSION : kind == "Salud" ? e.SALUD : e.RIESGOS) += contribution;
        m.QRS.put();
    } else {
        QIRNA::QrsEntry e;
        e.CAMPO = value;
        e.DESCRIP = desc;
        e.SAL_BAS = AMA.SAL_BAS;
        e.IBC = AMA.IBC;
        e.COTIZ_OBL = rt::num_text(contribution);
        e.FONDO_SOLI = AMA.FONDO_SOLI;
        (kind == "Pensión" ? e.PENSION : kind == "Salud" ? e.SALUD : e.RIESGOS) = contribution;
        m.QRS.buffer = e;
        // The order is that of text, so a group "10" comes before a group "9" in the summary.
        m.QRS.add_sorted([](const QIRNA::QrsEntry& a, const QIRNA::QrsEntry& b) {
            return a.CAMPO.str() < b.CAMPO.str();
        });
    }
    // The worker's share of the record's contribution: the worker's part of the setting's
    // rate over the rate the record paid (an exonerated employer's record is the worker's
    // alone), at most the whole; the setting's share when the record has no rate.
    double share = ESV.APORTE_TR / 1000;
    // With a setting of 125 per thousand, a worker's part of 320 per thousand and a record paid at
    // 125, the share is 125 * 320 / 1000 / 125 = 0.32: of 100000 the worker bears 32000 and the
    // employer 68000. A record paid at 40 gives 40 / 40 = 1, all of it the worker's. The test for
    // zero keeps the division defined.
    if (AMA.TARIFA != 0) share = ESV.APORTE * ESV.APORTE_TR / 1000 / AMA.TARIFA;
    // A record paid at 20 in the same example would give a share of 2, and the employer's part
    // below would turn negative.
    if (share > 1) share = 1;
    const double worker = rt::round_to(contribution * share, 1);
    const double employer = rt::round_to(contribution * (1 - share), 1);
    // The key is the group value together with the kind of service, so one group can have up to
    // three entries here, against one in QRS.
    if (m.QRA.get_first([&](const QIRNA::QraEntry& e) {
            return e.CAMPO.str() == value && e.SERVICIO.str() == kind;
        })) {
        QIRNA::QraEntry& e = m.QRA.buffer;
        e.SAL_BAS += AMA.SAL_BAS;
        e.IBC += AMA.IBC;
        e.COTIZ_OBL += contribution;
        e.FONDO_SOLI += AMA.FONDO_SOLI;
        e.APOR_EMP += employer;
        e.APORT_TRAB += worker;
        m.QRA.put();
    } else {
        QIRNA::QraEntry e;
        e.CAMPO = value;
        e.DESCRIP = desc;
        e.SAL_BAS = AMA.SAL_BAS;
        e.IBC = AMA.IBC;
        e.COTIZ_OBL = contribution;
        e.FONDO_SOLI = AMA.FONDO_SOLI;
        e.APOR_EMP = employer;
        e.APORT_TRAB = worker;
        // SERVICIO holds the kind's word, such as "Salud", and not a service code; the search
        // above compares it with the same word.
        e.SERVICIO = kind;
        m.QRA.buffer = e;
        // The comparison looks at the group value alone, which places the kinds of one group next
        // to each other.
        m.QRA.add_sorted([](const QIRNA::QraEntry& a, const QIRNA::QraEntry& b) {
            return a.CAMPO.str() < b.CAMPO.str();
        });
    }
}

// Produces the whole report from a single driver row: TakeRecord() calls produce(), which reads
// the selected records and hands each to row(). That fills the buffers, has DISRMPTO() set the
// group value and add to the summaries, and prints the detail line. After the last record the
// summaries are printed from the queues.
struct Aut600cla : QIRNA::ReportFrame {
    rt::String<12> NOVEDAD;
    std::int32_t NRO = 0;
    // The summary bands are bound to these two members and not to the queues, so each entry is
    // copied here before its line is printed.
    QIRNA::QrsEntry qrs;
    QIRNA::QraEntry qra;

    Aut600cla()
        : QIRNA::ReportFrame(report_kind_classified(), WDUM, "SELECT " + FNSQLFMT("RPT:Logo")) {
        build_bands();
    }

    std::string statement() const {
        // FILTRADO and ORDEN must both hold text, since the statement places them after fixed
        // keywords. The inner join drops a record whose employee is not in EMP. The order decides
        // whether a group prints in one piece, because a new group starts at each change of value;
        // the summaries find their entry by value and do not depend on it.
        return "SELECT * FROM AMA INNER JOIN EMP ON AMA.EMPLEADO = EMP.EMPLEADO  WHERE " +
               GLO.FILTRADO.clip() + " ORDER BY " + GLO.ORDEN.clip();
    }

    void build_bands() {
        common_header();
        rt::ReportBand& h = report.page_header;
        const long ax = kind.area_x;
        h.field("?AMA:EMP_SS", AMA.EMP_SS, "@s2", 1500, 950);
        h.field("?AMA:SUCURSAL", AMA.SUCURSAL, "@s12", 1800, 950);
        h.field("?AMA:SERVICIO", AMA.SERVICIO, "@s2", 3200, 950);
        struct Heading {
            const char *upper, *lower;
            long x;
        };
        // Each position is given inside the print area, often as the detail column plus a shift to
        // centre the words, and the area's left edge is added below: "Salario" stands at 365 +
        // 5865 + 700 = 6930.
        const Heading headings[] = {{"Documento", "", 31},
                                    {"Apellidos        Nombre", "", 1021},
                                    {"Empresa", "", 3094},
                                    {"Sucursal", "", 3333 + 400},
                                    {"Servicio", "", 4208 + 200},
                                    {"Novedades", "", 4615 + 400},
                                    {"Dias ", "Cotizados", 5500 + 300},
                                    {"Salario", "Basico", 5865 + 700},
                                    {"Ingreso", "Base", 6594 + 700},
                                    {"Cotizacion", "Obligatoria", 7365 + 500},
                                    {"Fondo", "Pension", 8094 + 700},
                                    {"Tarifa", "", 8802 + 500}};
        int n = 0;
        for (const Heading& x : headings) {
            ++n;
            h.string("?H" + std::to_string(n), x.upper, ax + x.x, 1250);
            if (*x.lower) h.string("?L" + std::to_string(n), x.lower, ax + x.x, 1450);
        }

        // The group follows GLO.RPMTO, which row() refreshes through DISRMPTO() before it prints
        // the line. When that routine leaves the value blank for each record, the whole report is
        // one group.
        auto& g = report.group("rpmto", [] { return GLO.RPMTO.str(); });
        g.header.height = 300;
        // The classification in the office's words, the group's value and its description on
        // one line, so that a long caption never runs over the value.
        g.header.field(
            "?GLO:CAMRPMTO", [] { return group_heading(); }, "@s120", 31, 30);

        rt::ReportBand& d = report.detail(kClassifiedDetail, 281);
        d.field("?AMA:EMPLEADO", AMA.EMPLEADO, "@s12", 31, 0);
        d.field("?AMA:TIPO_ID", AMA.TIPO_ID, "@s1", 865, 0);
        d.field("?AMA:APELL_NOMB", AMA.APELL_NOMB, "@s30", 1021, 0);
        d.field("?AMA:EMP_SS", AMA.EMP_SS, "@s2", 3094, 0);
        d.field("?AMA:SUCURSAL", AMA.SUCURSAL, "@s12", 3333, 0);
        d.field("?AMA:SERVICIO", AMA.SERVICIO, "@s2", 4208, 0);
        d.field("?LOC:NOVEDAD", NOVEDAD, "@s12", 4615, 0);
        d.field("?AMA:DIAS_COT", AMA.DIAS_COT, "@n3", 5500, 0);
        amount_columns(d, false, {});
        // The rate, kept per thousand, as a percentage.
        d.field(
            "?AMA:TARIFA", [] { return amounts::per_thousand_percent(AMA.TARIFA); }, "@s10", 8802,
            0, 800, rt::Align::Right);
        d.field("?LOC:NRO", NRO, "@n5", 9700, 0).hidden = true;

        using Reset = rt::ReportControl::Reset;
        g.footer.height = 360;
        g.footer.string("?TOTPOR", "Total Por ", 31, 30);
        g.footer.field("?F:RPMTO", GLO.RPMTO, "@s20", 1000, 30);
        g.footer.string("?PUNTOS", ".......", 3094, 30);
        // Counts the detail lines of the group and starts again with the next one.
        g.footer.count("?F:NRO", "@n5", 4615, 30, 0, Reset::Group, "rpmto").detail =
            kClassifiedDetail;
        amount_columns(g.footer, true, "rpmto", 30);

        rt::ReportBand& foot = report.page_footer;
        foot.x = kind.area_x;
        // Placed just below the print area: 1760 + 6354 + 100 = 8214. A change of the area moves
        // the footer with it.
        foot.y = kind.area_y + kind.area_height + 100;
        foot.string("?TOTGEN", "Total General ......", 31, 0);
        // Without a reset, the count and the sums beside it run on from page to page, so the last
        // page with detail lines shows the general total.
        foot.count("?P:NRO", "@n-6", 4615, 0, 0, Reset::Never).detail = kClassifiedDetail;
        amount_columns(foot, true, {}, 0);

        // The summaries.
        rt::ReportBand& sh = report.free_band("resumen", 600);
        sh.string("?RG", "RESUMEN GENERAL", 31, 60);
        const char* titles[] = {"Salario Base", "IBC",     "Cotización Obligatoria", "Salud",
                                "Pensión",      "Riesgos", "Fondo Solidaridad"};
        // The titles advance by 1500, the same step as the fields of the line band. After seven of
        // them x is 31 + 7 * 1500 = 10531, where the group value is printed, so the field list
        // becomes that column's title. Adding a title means moving the fields too.
        long x = 31;
        for (const char* t : titles) {
            sh.string(std::string("?T") + t, t, x, 330);
            x += 1500;
        }
        sh.field("?GLO:STRING99", GLO.STRING99, "@s70", x, 330);
        rt::ReportBand& sl = report.free_band("resumen linea", 240);
        sl.field("?QRS:SAL_BAS", qrs.SAL_BAS, "@n13b", 31, 0, 1400, rt::Align::Right);
        sl.field("?QRS:IBC", qrs.IBC, "@n13b", 1531, 0, 1400, rt::Align::Right);
        sl.field(
            "?QRS:COTIZ_OBL", [this] { return rt::clip(qrs.COTIZ_OBL.str()); }, "@N13b", 3031, 0,
            1400, rt::Align::Right);
        sl.field("?QRS:SALUD", qrs.SALUD, "@n14", 4531, 0, 1400, rt::Align::Right);
        sl.field("?QRS:PENSION", qrs.PENSION, "@n14", 6031, 0, 1400, rt::Align::Right);
        sl.field("?QRS:RIESGOS", qrs.RIESGOS, "@n14", 7531, 0, 1400, rt::Align::Right);
        sl.field("?QRS:FONDO_SOLI", qrs.FONDO_SOLI, "@n12", 9031, 0, 1400, rt::Align::Right);
        sl.field("?QRS:CAMPO", qrs.CAMPO, "@s255", 10531, 0);
        rt::ReportBand& ah = report.free_band("resumen servicio", 600);
        ah.string("?RS", "RESUMEN GENERAL POR SERVICIO", 31, 60);
        const char* service_titles[] = {
            "Salario Base",      "IBC",      "Cotización Obligatoria", "Aporte Empleado",
            "Aporte Trabajador", "Servicio", "Fondo Solidaridad"};
        // Same steps as in the first summary: x ends at 10531 again, over the group value.
        x = 31;
        for (const char* t : service_titles) {
            ah.string(std::string("?S") + t, t, x, 330);
            x += 1500;
        }
        ah.field("?S:STRING99", GLO.STRING99, "@s20", x, 330);
        rt::ReportBand& al = report.free_band("resumen servicio linea", 240);
        al.field("?QRA:SAL_BAS", qra.SAL_BAS, "@n14", 31, 0, 1400, rt::Align::Right);
        al.field("?QRA:IBC", qra.IBC, "@n12", 1531, 0, 1400, rt::Align::Right);
        al.field("?QRA:COTIZ_OBL", qra.COTIZ_OBL, "@n12", 3031, 0, 1400, rt::Align::Right);
        al.field("?QRA:APOR_EMP", qra.APOR_EMP, "@n14", 4531, 0, 1400, rt::Align::Right);
        al.field("?QRA:APORT_TRAB", qra.APORT_TRAB, "@n14", 6031, 0, 1400, rt::Align::Right);
        al.field("?QRA:SERVICIO", qra.SERVICIO, "@s30", 7631, 0);
        al.field("?QRA:FONDO_SOLI", qra.FONDO_SOLI, "@n12", 9031, 0, 1400, rt::Align::Right);
        al.field("?QRA:CAMPO", qra.CAMPO, "@s255", 10531, 0);
    }

    // The four amounts under their columns: the record's, or sums of the detail lines.
    void amount_columns(rt::ReportBand& b, bool sums, const std::string& group, long y = 0) {
        struct Column {
            const char* name;
            double AmaTable::*field;
            long x;
        };
        // The positions are those of the detail columns, so the totals stand under the amounts
        // they add. The member pointers let one table serve both the record's fields and the sums.
        const Column columns[] = {{"SAL_BAS", &AmaTable::SAL_BAS, 5865},
                                  {"IBC", &AmaTable::IBC, 6594},
                                  {"COTIZ_OBL", &AmaTable::COTIZ_OBL, 7365},
                                  {"FONDO_SOLI", &AmaTable::FONDO_SOLI, 8094}};
        using Reset = rt::ReportControl::Reset;
        for (const Column& c : columns) {
            const std::string name = std::string("?") + (sums ? "T:" : "AMA:") + c.name;
            if (!sums) {
                // The pointer is copied into the function because the column table is gone when
                // this method returns, while the band reads the value at each print.
                b.field(
                    name, [f = c.field] { return rt::num_text(AMA.*f); }, "@n11", c.x, y, 700,
                    rt::Align::Right);
                continue;
            }
            // An empty group name gives a total that is never reset, as the page footer needs; a
            // name resets it with that group.
            b.sum(
                 name, [f = c.field] { return AMA.*f; }, "@n11", c.x, y, 700,
                 group.empty() ? Reset::Never : Reset::Group, group)
                .detail = kClassifiedDetail;
        }
    }

    bool Init() override {
        WEP.LANDSCAPE = 1;
        if (!QIRNA::ReportFrame::Init()) return false;
        open_tables({&AMA, &EMP, &WDUM, &VSV, &LNV, &REL, &ESS, &SUC, &SER, &NOM, &OFI, &RSI, &ESV,
                     &DTR, &DTS, &DTX});
        AMA.ANO = GLO.ANO.str();
        AMA.MES = GLO.MES.str();
        // Both summaries live in the module and outlast the report, so without this a second run
        // would add to the amounts of the first.
        QIRNA::MOD.QRS.free();
        QIRNA::MOD.QRA.free();
        return true;
    }

    // The driver yields one row, whatever the named parameters hold: the report is made
    // once.
    rt::RecordAction ValidateRecord() override {
        return records() > 1 ? rt::RecordAction::Stop : rt::RecordAction::Take;
    }

    bool TakeRecord() override { return produce(); }

    bool produce() {
        // The statement is built once, so a failure shows and copies the same text that was sent.
        const std::string sql = statement();
        const auto fail = [&] {
            rt::set_clipboard(sql);
            return stop_on_error(rt::error_text() + " AMA " + rt::driver_message() + " " + sql);
        };
        // The administrators, branches, services, their contributions, the novelties' letters,
        // the structures and the classifications' descriptions every record names: a few rows
        // the report writes none of, each read once a run.
        rt::KeptReadsHere kept_administrators(ESS), kept_branches(SUC), kept_services(SER),
            kept_contributions(ESV), kept_letters(LNV), kept_structures(DTR),
            kept_descriptions(DTS), kept_company_descriptions(DTX), kept_payrolls(NOM),
            kept_trades(OFI), kept_relations(REL), kept_unions(RSI);
        // Each row fills the record's buffer and then its employee's.
        if (!AMA.send_sql_joined_streaming(sql, {&EMP})) return fail();
        long rows = 0;
        while (AMA.next()) {
            // The check is made at each 101st record, to keep its cost low. If it answers false
            // the method leaves at once, without closing the groups or printing the summaries.
            if (++rows % 101 == 0 && !keep_responsive(rows)) return true;
            row();
        }
        // Running out of records is the normal end; another code means that the read broke off,
        // and no summary is printed from partial amounts.
        if (rt::error_code() != rt::kNoRecordAvailable) return fail();
        // Closes the last group, whose footer has no following record to bring it out, before the
        // summary bands are printed.
        report.close_groups();
        QIRNA::QirnaModule& m = QIRNA::MOD;
        // With no records selected, or no classification entry chosen, the queues are empty and
        // the summary's title is left out as well.
        if (m.QRS.records() > 0) {
            report.print("resumen");
            for (const auto& e : m.QRS.entries()) {
                qrs = e;
                report.print("resumen linea");
            }
        }
        if (m.QRA.records() > 0) {
            report.print("resumen servicio");
            for (const auto& e : m.QRA.entries()) {
                qra = e;
                report.print("resumen servicio linea");
            }
        }
        return true;
    }

    void row() {
        NRO = 1;
        // The key has to be set again after each clear(), and the clear keeps other columns of the
        // previous record out of the lookup.
        ESS.clear();
        ESS.EMP_SS = AMA.EMP_SS.str();
        fetch(ESS, ESS.ESSLLAVE);
        SER.clear();
        SER.SERVICIO = AMA.SERVICIO.str();
        fetch(SER, SER.SERLLAVE);
        SUC.clear();
        SUC.SUCURSAL = AMA.SUCURSAL.str();
        fetch(SUC, SUC.SUCLLAVE);
        // Cut to the 12 characters the column and the member hold. The converted letters replace
        // this text when the conversion is switched on.
        NOVEDAD = rt::first_chars(AMA.NOVEDAD.str(), 12);
        if (QIRNA::MOD.CVTLNV.clip() == "1") {
            NOVEDAD =
                QIRNA::novelty_letters(AMA.NOVEDAD_V.str(), AMA.SERVICIO.str(), AMA.EMP_SS.str());
        }
        // The progress window may lack this control, so it is looked up and tested at each record.
        if (rt::Control* c = control("?Progress:UserString")) {
            c->text = rt::clip(AMA.DOCTO_IDENT.str()) + " " + rt::clip(AMA.EMP_SS.str()) + " " +
                      AMA.SUCURSAL.str() + " " + AMA.SERVICIO.str();
        }
        // Must come before the print, because the line's group is decided by the value it leaves.
        // It also adds the record to the summaries, so a second call for the same record would
        // count it twice.
        DISRMPTO();
        report.print(kClassifiedDetail);
    }
};

}  // namespace

namespace {
// The heading globals of the chosen classification entries for one row: the field list,
// the group value read from the buffers, the descriptions; the self-assessment record's
// heading also feeds the summaries and leaves one group when the last entry is the
// identity document.
void classification_heading(const RowCodes& row, bool self_assessment) {
    // Cleared first so that nothing of the previous row remains, above all when no entry is chosen
    // and the routine returns early below.
    GLO.RPMTO = "";
    GLO.DESCPMTO = "";
    GLO.STRING99 = "";
    GLO.CAMRPMTO = "";
    std::string names, joined;
    int n = 0;
    for (const QclEntry& q : GLO.QCL.entries()) {
        // Entries without a positive number are not part of the classification;
        // classification_captions() skips them in the same way, which keeps captions and values
        // matched.
        if (q.CNS <= 0) continue;
        // Table and column are joined by a colon in the field names: "EMP.OFICIO" becomes
        // "EMP:OFICIO".
        const std::string f = rt::replace_all(rt::clip(q.CAMPO.str()), ".", ":");
        ++n;
        joined = n == 1 ? f : joined + "&" + f;
        names = n == 1 ? f : names + "," + f;
        // The entry's own value (a two-column entry joins its two), for its description.
        const std::string own(
            rt::first_chars(data::field_names_value(rt::replace_all(f, ",", "&")), 20));
        const std::string desc = description(q, own, row);
        // Descriptions are joined by commas. While the text is still blank the next description
        // simply takes its place, so an entry without a description at the start leaves no leading
        // comma.
        GLO.DESCPMTO = GLO.DESCPMTO.blank() ? desc : GLO.DESCPMTO.clip() + "," + desc;
    }
    // With no chosen entry there is no value to group by, so the globals stay blank and the record
    // is not added to the summaries.
    if (rt::clip(names).empty()) return;
    GLO.CAMRPMTO = rt::clip(names);
    // The fields are asked for together: "AMA:EMP_SS,AMA:SUCURSAL" is passed as
    // "AMA:EMP_SS&AMA:SUCURSAL", and the answer is the combined group value.
    GLO.RPMTO = data::field_names_value(
        rt::replace_all(rt::replace_all(rt::clip(names), ",", "&"), ".", ":"));
    if (self_assessment) {
        // Runs while RPMTO still holds the document, so the summaries keep one entry per document
        // even though the printed lines then share a single group.
        accumulate();
        if (GLO.QCL.records() > 0) {
            const QclEntry& last = GLO.QCL.entries().back();
            if (rt::upper(rt::clip(last.CLASIFICA.str())) == "DOCTO IDENTIDAD") GLO.RPMTO = "";
        }
    }
    // The first 20 characters of the field list, printed later as the title of the summaries' last
    // column.
    GLO.STRING99 = rt::first_chars(GLO.CAMRPMTO.clip(), 20);
}
}  // namespace

std::string classification_captions() {
    std::string out;
    for (const QclEntry& q : GLO.QCL.entries()) {
        // The same test as in classification_heading(), so a caption appears for the entries that
        // supply a value.
        if (q.CNS <= 0) continue;
        const std::string words = bram::classification_words(rt::clip(q.CLASIFICA.str()));
        out = out.empty() ? words : out + ", " + words;
    }
    return out;
}

std::string group_heading() {
    std::string out = classification_captions();
    // Blank parts are skipped, so no double blanks appear: a caption "Oficio", a value "12" and a
    // description "Soldador" give "Oficio 12 Soldador". When the group value has been blanked, the
    // caption is followed directly by the descriptions.
    for (const std::string& part : {rt::clip(GLO.RPMTO.str()), rt::clip(GLO.DESCPMTO.str())})
        if (!part.empty()) out += (out.empty() ? "" : " ") + part;
    return out;
}

void DISRMPTO() {
    // Expects the record in AMA and its employee in EMP. Each call adds the record to the
    // summaries, so it is meant to be called once per record.
    classification_heading({AMA.EMP_SS.str(), AMA.SUCURSAL.str(), AMA.SERVICIO.str()}, true);
}

void DISRMPTONVS() {
    // The same heading for the record in NVS: the summaries are not touched and the group value is
    // kept even when the identity document is the last entry. The EMP buffer is still read for
    // some descriptions.
    classification_heading({NVS.EMP_SS.str(), NVS.SUCURSAL.str(), NVS.SERVICIO.str()}, false);
}

int AUT600CLA() {
    // Held on the heap, since the report object carries its bands and bindings, and released when
    // the run returns its response.
    auto r = std::make_unique<Aut600cla>();
    return r->run();
}

namespace {
// Registers the report and both heading routines while the program loads, so that they can be
// called by these names. The comma expression yields the final true.
const bool registered = (rt::register_procedure("BENO2:AUT600CLA", [] { AUT600CLA(); }),
                         rt::register_procedure("BENO2:DISRMPTO", [] { DISRMPTO(); }),
                         rt::register_procedure("BENO2:DISRMPTONVS", [] { DISRMPTONVS(); }), true);
}  // namespace

}  // namespace BENO2

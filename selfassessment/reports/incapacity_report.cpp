/*
 * Prints incapacity and maternity-leave reports, one for each chosen pair of administrator and
 * branch. AUT670 asks for the kind, AUT6701 lists the pairs held in ESU, and OINCAPAC then runs
 * one Oincapac report for the pair in the ESU buffer and files the result in
 * incapacity_report_runs. The parts talk through global buffers and not through arguments: GLO.ANO
 * and GLO.MES give the period, QIRNA::MOD.ORI_INC the kind, ESU the pair. Those must therefore be
 * set before OINCAPAC starts, and ESU must stay put while the report reads its records.
 */
#include "selfassessment/reports/incapacity_report.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ciu.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esu.h"
#include "data/tables/esv.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/computation/windows/marked_list.h"
#include "selfassessment/media/branch_list.h"
#include "selfassessment/media/pair_list.h"
#include "selfassessment/reports/report_frame.h"

namespace QIRNA {

// The list is a function-local static, built at the first call, so it can be reached from any
// static initialiser. Callers get a reference to the one shared list, and OINCAPAC appends to it.
std::vector<IncapacityReportRun>& incapacity_report_runs() {
    static std::vector<IncapacityReportRun> runs;
    static const rt::KeptPerRun kept(runs);
    return runs;
}

}  // namespace QIRNA

namespace {

// The name ties three places together: the band created in build_bands, the print call in
// TakeRecord and the footer sums that count its rows.
constexpr const char* kIncapacityDetail = "detail";
// These texts are both shown in the drop list and stored in QIRNA::MOD.ORI_INC, and ValidateRecord
// compares against them literally. A changed spelling has to be changed there too.
constexpr const char* kIncapacityKindNames[] = {"Todas", "Salud", "Maternidad", "Riesgos"};

QIRNA::ReportKind incapacity_report_kind() {
    QIRNA::ReportKind k;
    k.key = "oincapac";
    k.title = "Relacion de Incapacidades y Licencias de Maternidad";
    // Measures are thousandths of an inch, so the paper is 11 by 11 inches. The area ends at 219 +
    // 10458 = 10677 across and 2729 + 7688 = 10417 down, which leaves 583 below it for the two
    // footer lines.
    k.paper_width = 11000;
    k.paper_height = 11000;
    k.area_x = 219;
    k.area_y = 2729;
    k.area_width = 10458;
    k.area_height = 7688;
    // The text repeats the paper and area numbers set above and the detail height of 229 used in
    // build_bands; a change to one must be made in both.
    k.layout_line =
        "#REPORT,AT(219,2729,10458,7688),PAPER(PAPER:USER,11000,11000)#DETAIL,AT(10,10,10448,229)";
    k.period_in_header = false;
    return k;
}

// The statement narrows by period only, so each pair's run reads the whole month and
// ValidateRecord picks the pair's rows. Within a pair the order puts ORIGEN_I before the document,
// which keeps rows of one origin together; the group on origin in build_bands relies on that.
std::string incapacity_statement() {
    return "SELECT * FROM NVS WHERE NVS.ANO = " + FNSQLFMT(GLO.ANO.clip()) +
           " AND NVS.MES = " + FNSQLFMT(GLO.MES.clip()) +
           " ORDER BY NVS.ANO,NVS.MES,NVS.EMP_SS,NVS.SUCURSAL,NVS.ORIGEN_I,NVS.DOCTO_IDENT";
}

// A failed lookup would otherwise leave the buffer with the key the caller had just put in.
// Clearing it blanks that key as well, so an unknown branch prints with neither code nor name.
void fetch_or_blank(rt::Table& t, const rt::Key* k) {
    if (!t.get(k)) t.clear();
}

// The detail columns, from the report area's left edge.
constexpr long kColClase = 0, kColEmpleado = 150, kColApellido = 1400, kColNombre = 4000,
               kColTipo = 5800, kColSerie = 6000, kColCertificado = 6200, kColDiagnostico = 6900,
               kColDias = 7700, kColBase = 7900, kColValor = 9200, kAmountWidth = 1250;

// One run of the report for one pair. The bands are laid out once, before any record is read, and
// point at table buffers and at the members below; TakeRecord must fill all of these before it
// prints.
struct Oincapac : QIRNA::ReportFrame {
    // Marks for the origin boxes in the page header: at most one of them holds "X" for a given
    // record.
    rt::CString<2> RIE_PRF, SLD_PRV, LIC_MAT;
    rt::CString<8> NRO_CERT;
    rt::CString<2> TIPO_I;
    std::string saved_year;
    // A readable sentence for each printed row, which OINCAPAC copies into the run's entry.
    std::vector<std::string> lines;

    // The bands need the base's kind and report, and the fields bound to this struct's own members
    // need those members built, so the layout is done in the constructor body.
    Oincapac() : QIRNA::ReportFrame(incapacity_report_kind(), NVS, incapacity_statement()) {
        stream_driver = true;
        build_bands();
    }

    void build_bands() {
        common_header();
        rt::ReportBand& h = report.page_header;
        // Header positions count from the paper's edge, while detail columns count from the area's
        // edge. Adding ax lines them up: the days column at 7700 prints at 7919, and its heading
        // "Dias a" at 7819.
        const long ax = kind.area_x;
        // One text line every 167 thousandths (six lines an inch).
        const auto line = [](int n) { return static_cast<long>(n) * 167; };
        h.string("?EPS", "Para Reconocimiento por la EPS", ax, line(5), kind.area_width,
                 rt::Align::Center);
        h.string("?DATOS", "I. DATOS GENERALES", ax, line(6));
        h.string("?NIT", "Nit", ax, line(7));
        h.field("?SUC:NIT", SUC.NIT, "@s15", ax + 500, line(7));
        h.string("?DV", "DV", ax + 2200, line(7));
        h.field("?SUC:DV", SUC.DV, "@s1", ax + 2500, line(7));
        h.string("?RAZON", "Nombre o Razon Social", ax + 2800, line(7));
        h.field("?SUC:DESCRIPCION", SUC.DESCRIPCION, "@s30", ax + 5100, line(7));
        h.string("?CODSUC", "Codigo de la Sucursal :", ax + 4300, line(6));
        h.field("?SUC:SUCURSAL", SUC.SUCURSAL, "@s12", ax + 6800, line(6));
        h.string("?DIR", "Direccion", ax, line(8));
        h.field("?SUC:DIRECCION", SUC.DIRECCION, "@s30", ax + 1100, line(8));
        h.string("?CIU", "Ciudad o Municipio", ax + 4300, line(8));
        h.field("?CIU:NOMBRE", CIU.NOMBRE, "@s15", ax + 6200, line(8));
        h.string("?CODCIU", "Codigo", ax + 7800, line(8));
        h.field("?SUC:CIUDAD", SUC.CIUDAD, "@s5", ax + 8500, line(8));
        h.string("?DEP", "Departamento", ax, line(9));
        h.field("?DEP:NOMBRE", DEP.NOMBRE, "@s15", ax + 1400, line(9));
        h.string("?CODDEP", "Codigo", ax + 3000, line(9));
        h.field("?SUC:DPTO", SUC.DPTO, "@s2", ax + 3700, line(9));
        h.string("?TEL", "Telefono/Fax", ax + 4300, line(9));
        h.field("?SUC:TELEFONO", SUC.TELEFONO, "@s12", ax + 5700, line(9));
        h.string("?FORMA", "Forma de Reconocimiento", ax, line(10));
        h.string("?DESCUENTO", "Descuento por Autoliquidacion  X", ax + 2600, line(10));
        h.string("?COBRO", "Cobro Directo", ax + 6200, line(10));
        h.string("?ORIGEN", "Origen de la Incapacidad o Licencia", ax, line(11));
        h.string("?RIESGOS", "Riesgos Profesionales", ax + 3700, line(11));
        h.field("?LOC:RIE_PRF", RIE_PRF, "@s1", ax + 5900, line(11));
        h.string("?SALUD", "Salud y Provisional", ax + 6200, line(11));
        h.field("?LOC:SLD_PRV", SLD_PRV, "@s1", ax + 8200, line(11));
        h.string("?MATERNIDAD", "Maternidad", ax + 8500, line(11));
        h.field("?LOC:LIC_MAT", LIC_MAT, "@s1", ax + 9600, line(11));
        h.string("?LIQ", "II. LIQUIDACION", ax, line(12));
        // The column headings over three lines, each clear of the others.
        h.string("?H1", "Identificacion del Afiliado", ax + kColClase, line(13));
        h.string("?H2", "CERTIFICADO", ax + kColTipo - 100, line(13));
        h.string("?H3", "Codigo", ax + kColDiagnostico, line(13));
        h.string("?H4", "Dias a", ax + kColDias - 100, line(13));
        h.string("?H5", "Ingreso Base ", ax + kColBase + 400, line(13));
        h.string("?H6", "Valores  ", ax + kColValor + 500, line(13));
        h.string("?L1", "Tipo", ax + kColClase, line(14));
        h.string("?L2", "Nro Documento", ax + 450, line(14));
        h.string("?L3", "1er. Apellido        2do. Apellido        Nombres", ax + 1800, line(14));
        h.string("?L7", "Diagnostico", ax + kColDiagnostico - 100, line(14));
        h.string("?L9", "Liquidacion", ax + kColBase + 300, line(14));
        h.string("?L10", "Liquidados", ax + kColValor + 300, line(14));
        h.string("?L4", "Tipo", ax + kColTipo - 200, line(15));
        h.string("?L5", "Serie", ax + kColSerie + 250, line(15));
        h.string("?L6", "NRO", ax + kColCertificado + 600, line(15));
        h.string("?L8", "Reconocer", ax + kColDias - 400, line(15));

        // A new origin opens a group of its own, with no heading.
        report.group("origen", [] { return NVS.ORIGEN_I.str(); });

        // With rows 229 high, the area of 7688 has room for 33 whole rows.
        rt::ReportBand& d = report.detail(kIncapacityDetail, 229);
        d.field("?EMP:CLASE_DOCTO", EMP.CLASE_DOCTO, "@s1", kColClase, 0);
        d.field("?NVS:EMPLEADO", NVS.EMPLEADO, "@s12", kColEmpleado, 0);
        d.field("?EMP:APELLIDO", EMP.APELLIDO, "@s25", kColApellido, 0);
        d.field("?EMP:NOMBRE", EMP.NOMBRE, "@s25", kColNombre, 0);
        d.field("?LOC:TIPO_I", TIPO_I, "@s1", kColTipo, 0);
        d.field("?NVS:SERIE_I", NVS.SERIE_I, "@s1", kColSerie, 0);
        d.field("?LOC:NRO_CERT", NRO_CERT, "@s7", kColCertificado, 0);
        d.field("?NVS:COD_ENF", NVS.COD_ENF, "@s8", kColDiagnostico, 0);
        d.field("?NVS:DIAS", NVS.DIAS, "@n2", kColDias, 0);
        // The two amount columns just fit: the base runs from 7900 to 9150, the value from 9200 to
        // 10450, inside the area width of 10458.
        d.field("?NVS:SALARIO", NVS.SALARIO, "@n13.2", kColBase, 0, kAmountWidth, rt::Align::Right);
        d.field("?NVS:VALOR", NVS.VALOR, "@n13.2", kColValor, 0, kAmountWidth, rt::Align::Right);

        using Reset = rt::ReportControl::Reset;
        rt::ReportBand& foot = report.page_footer;
        // With x set to the area's edge, the footer can use the detail column constants as they
        // are, and the totals stand under the value column.
        foot.x = kind.area_x;
        // This gives 2729 + 7688 + 100 = 10517, and the second total sits 200 lower, at 10717,
        // still on the paper.
        foot.y = kind.area_y + kind.area_height + 100;
        foot.string("?TOTPAG", "Total Esta Pagina", kColBase - 2500, 0);
        // This total starts again on each page; the one below it carries on through pages and
        // origin groups to the end of the report.
        foot.sum(
                "?TOTALPAGINA", [] { return NVS.VALOR; }, "@n13.2", kColValor, 0, kAmountWidth,
                Reset::Page)
            .detail = kIncapacityDetail;
        foot.string("?TOTTODAS", "Total Todas las Paginas", kColBase - 2500, 200);
        foot.sum(
                "?TOTALTODAS", [] { return NVS.VALOR; }, "@n13.2", kColValor, 200, kAmountWidth,
                Reset::Never)
            .detail = kIncapacityDetail;
    }

    bool Init() override {
        NVS.ANO = GLO.ANO.str();
        NVS.MES = GLO.MES.str();
        // Kept apart because each record read overwrites NVS.ANO, and ValidateRecord needs the
        // year that was asked for.
        saved_year = NVS.ANO.str();
        if (!QIRNA::ReportFrame::Init()) return false;
        open_tables({&NVS, &SUC, &DEP, &CIU, &EMP});
        return true;
    }

    // The pair's incapacities of the period: a non-blank type and, for a kind other than
    // "Todas", its origin.
    rt::RecordAction ValidateRecord() override {
        const std::string kind_chosen = QIRNA::MOD.ORI_INC.clip();
        std::string origin;
        // The chosen name becomes the one-letter code held in NVS.ORIGEN_I, for example "Riesgos"
        // becomes "R". With "Todas" the code stays empty, which switches the origin test off.
        if (kind_chosen == "Salud")
            origin = "S";
        else if (kind_chosen == "Riesgos")
            origin = "R";
        else if (kind_chosen == "Maternidad")
            origin = "M";
        else if (kind_chosen != "Todas")
            return rt::RecordAction::Take;
        // Year and month are compared without regard to case, the pair exactly, all after
        // trimming. With "Salud" chosen, a row of the right pair and period but with origin "R" is
        // skipped, as is one with a blank TIPO_I.
        const bool of_pair = rt::upper(NVS.ANO.clip()) == rt::upper(rt::clip(saved_year)) &&
                             rt::upper(NVS.MES.clip()) == rt::upper(GLO.MES.clip()) &&
                             NVS.EMP_SS.clip() == ESU.EMP_SS.clip() &&
                             NVS.SUCURSAL.clip() == ESU.SUCURSAL.clip() && !NVS.TIPO_I.blank() &&
                             (origin.empty() || NVS.ORIGEN_I.clip() == origin);
        return of_pair ? rt::RecordAction::Take : rt::RecordAction::Skip;
    }

    bool TakeRecord() override {
        // The branch has to be read first, since its DPTO and CIUDAD are the keys for the next two
        // lookups. If it is not found, both are searched with blank keys.
        SUC.clear();
        SUC.SUCURSAL = NVS.SUCURSAL.str();
        fetch_or_blank(SUC, SUC.SUCLLAVE);
        DEP.clear();
        DEP.DPTO = SUC.DPTO.str();
        fetch_or_blank(DEP, DEP.DEPLLAVE);
        CIU.clear();
        CIU.CIUDAD = SUC.CIUDAD.str();
        fetch_or_blank(CIU, CIU.CIULLAVE);
        EMP.clear();
        EMP.DOCTO_IDENT = NVS.DOCTO_IDENT.str();
        fetch_or_blank(EMP, EMP.EMPLLAVE7);
        // These members outlive the record, so they are reset each time; otherwise the mark or
        // certificate number of the previous row would show again. An origin other than R, S or M
        // leaves all four blank.
        RIE_PRF = "";
        SLD_PRV = "";
        LIC_MAT = "";
        NRO_CERT = "";
        const std::string origin = NVS.ORIGEN_I.clip();
        if (origin == "R") {
            RIE_PRF = "X";
        } else if (origin == "S") {
            SLD_PRV = "X";
            // Sickness takes its certificate number from N_INCEG and maternity from N_LICMAT, each
            // cut to the seven characters the column shows. Risk rows print no number.
            NRO_CERT = rt::first_chars(NVS.N_INCEG.str(), 7);
        } else if (origin == "M") {
            LIC_MAT = "X";
            NRO_CERT = rt::first_chars(NVS.N_LICMAT.str(), 7);
        }
        const std::string type = NVS.TIPO_I.clip();
        // The type letter is printed as a digit: "P" gives 2, "H" gives 3 and anything else gives
        // 1.
        TIPO_I = type == "P" ? "2" : type == "H" ? "3" : "1";
        // Printing comes after the lookups and marks because the bands read the buffers as they
        // stand at this moment.
        report.print(kIncapacityDetail);
        using QIRNA::export_number;
        // The exported fields follow the same order as the columns of the detail band.
        export_line({EMP.CLASE_DOCTO.str(), NVS.EMPLEADO.str(), EMP.APELLIDO.str(),
                     EMP.NOMBRE.str(), TIPO_I.str(), NVS.SERIE_I.str(), NRO_CERT.str(),
                     NVS.COD_ENF.str(), export_number(NVS.DIAS), export_number(NVS.SALARIO, true),
                     export_number(NVS.VALOR, true)});
        // A blank certificate number is left out together with its space, so the sentence reads
        // "certificado tipo 1, diagnóstico" and so on.
        lines.push_back(NVS.EMPLEADO.clip() + " " + EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip() +
                        ", certificado tipo " + TIPO_I.clip() +
                        (NRO_CERT.blank() ? "" : " " + NRO_CERT.clip()) + ", diagnóstico " +
                        NVS.COD_ENF.clip() + ", " + std::to_string(NVS.DIAS) + " días, base " +
                        rt::office_text(rt::num_text(NVS.SALARIO), "@N$13") + ", valor " +
                        rt::office_text(rt::num_text(NVS.VALOR), "@N$13"));
        return true;
    }
};

void incapacity_attention(const std::string& text, const char* title = "Atención") {
    rt::notice(text, title, rt::Icon::Question);
}

// "Selección de Administradoras y Sucursales": ESU's pairs with their administrator and branch.
QIRNA::PairListLook pairs_look() {
    QIRNA::PairListLook look;
    look.key = "Beno2:Aut6701";
    look.caption = "Selección de Administradoras y Sucursales";
    look.view = "SELECT * FROM ESU";
    look.entity_tab = "Por Entidad Administradora";
    look.branch_prompt = "Por Sucursal :";
    look.branch_picture = "@s12";
    return look;
}

// The pair list adapted to this report: it draws the rows, checks that there is something to
// process, and runs OINCAPAC for the marked pairs or for all of them.
struct IncapacityPairs : QIRNA::PairList {
    IncapacityPairs() : PairList(pairs_look()) {
        if (control("?Query")) hide("?Query");
        secured = {"?ESU:EMP_SS", "?ESU:SUCURSAL", "?Todos",    "?Salir",
                   "?Help",       "?DesMarcar",    "?Invertir", "?Procesar"};
        rt::Control& list = *control("?Browse:1");
        list.list.columns = {"Proceso", "Entidad Administradora", "Descripción", "Sucursal",
                             "Descripción"};
        // Drawing a row borrows the shared ESU, ESS and SUC buffers, so their contents are saved
        // first and put back after. Without that, a redraw in the middle of processing could
        // change the pair that a report is about to use. The function holds this window's address
        // and must not outlive it.
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot pair = ESU.snapshot(), entity = ESS.snapshot(),
                                     branch = SUC.snapshot();
            ESU.restore(row(i));
            ESS.clear();
            ESS.EMP_SS = ESU.EMP_SS.clip();
            fetch_or_blank(ESS, ESS.ESSLLAVE);
            SUC.clear();
            SUC.SUCURSAL = ESU.SUCURSAL.clip();
            fetch_or_blank(SUC, SUC.SUCLLAVE);
            // The cells follow the order of the column titles above, with the mark shown as "1" or
            // "0" and both descriptions cut to 30 characters.
            std::vector<std::string> cells{
                marked(i) ? "1" : "0", ESU.EMP_SS.clip(),
                std::string(rt::first_chars(ESS.DESCRIPCION.clip(), 30)), ESU.SUCURSAL.clip(),
                std::string(rt::first_chars(SUC.DESCRIPCION.clip(), 30))};
            ESU.restore(pair);
            ESS.restore(entity);
            SUC.restore(branch);
            return cells;
        };
    }

    // Checks run in order and the first that fails stops the opening. The candidate list is
    // rebuilt last, once employees, branches and services are known to have rows.
    bool OpenChecks() override {
        if (QIRNA::table_rows("ESE") == 0) {
            incapacity_attention("No hay empleados para procesar");
            return false;
        }
        if (QIRNA::table_rows("SUC") == 0) {
            incapacity_attention("No hay sucursales para procesar");
            return false;
        }
        if (QIRNA::table_rows("ESV") == 0) {
            incapacity_attention("No hay Administradoras sucursales Servicios");
            return false;
        }
        if (!QIRNA::stop_unless(PSS.send_sql("SELECT * FROM PSS "), "PSS")) return false;
        // With no parameter row, the buffer is blanked so that it does not keep earlier contents.
        if (!PSS.next()) PSS.clear();
        // The parameters are held across the rebuild and restored, so PSS ends up with the row
        // just read whatever the rebuild does to it.
        const rt::RecordSnapshot parameters = PSS.snapshot();
        const long candidates = QIRNA::rebuild_branch_list(false);
        PSS.restore(parameters);
        // A negative count ends the opening with no notice from here; only a count of zero is
        // reported as an empty list.
        if (candidates < 0) return false;
        if (candidates == 0) {
            incapacity_attention("No hay Administradoras Sucursales ", "ATENCION");
            return false;
        }
        return true;
    }
    void process_marked_pairs() override {
        const long total = static_cast<long>(row_count());
        long done = 0;
        // Rows are numbered from 1, hence the inclusive upper bound.
        for (std::size_t i = 1; i <= row_count(); ++i) {
            if (!marked(i)) continue;
            // OINCAPAC takes its pair from the ESU buffer, so the row is fetched first. A row that
            // cannot be fetched gets no report, yet it is still unmarked and counted.
            if (fetch(i)) OINCAPAC();
            toggle_mark(i);
            GLO.TREG = static_cast<std::int32_t>(++done * 100 / total);
            Display();
        }
        GLO.TREG = 0;
        // The list again in its order: a pair gone meanwhile drops out, every row unmarked.
        load();
        Display();
    }
    // Runs the report for every ESU pair, whether marked or not.
    void process_all() override {
        const long total = QIRNA::table_rows("ESU");
        if (!QIRNA::stop_unless(ESU.send_sql("SELECT * FROM ESU "), "ESU")) return;
        // All pairs are copied before the first report, so the walk does not depend on the ESU
        // buffer or its open result while reports and redraws are using them.
        std::vector<rt::RecordSnapshot> pairs;
        while (ESU.next()) pairs.push_back(ESU.snapshot());
        // The reading loop ends both at the last row and on an error. Only the code for no more
        // records lets processing go on, so a partly read list produces no reports.
        if (!QIRNA::stop_unless(rt::error_code() == rt::kNoRecordAvailable, "ESU")) return;
        long n = 0;
        for (const rt::RecordSnapshot& p : pairs) {
            // Puts this pair where OINCAPAC and ValidateRecord look for it.
            ESU.restore(p);
            ++n;
            // The percentage is set before the report runs: with 4 pairs it shows 25, 50, 75 and
            // then 100 while the fourth is being made. The test on total avoids a division by
            // zero.
            GLO.TREG = total > 0 ? static_cast<std::int32_t>(n * 100 / total) : 0;
            Display();
            OINCAPAC();
        }
        GLO.TREG = 0;
        Display();
    }
};

// "Relación de Incapacidades": the kind, and the pairs' list at each "Aceptar".
struct IncapacityKindWindow : rt::Window {
    weplo::Frame frame;
    IncapacityKindWindow() : rt::Window("aut670", "Relación de Incapacidades") {
        add(rt::ControlKind::Prompt, "?Prompt1", "Tipos de Incapacidades:");
        auto& kinds = add(rt::ControlKind::DropList, "?GLO:ORI_INC");
        kinds.var = rt::bind_var(QIRNA::MOD.ORI_INC);
        for (const char* k : kIncapacityKindNames) kinds.choices.push_back({k, k});
        add(rt::ControlKind::Button, "?Aceptar", "Aceptar");
        add(rt::ControlKind::Button, "?Cancelar", "Cancelar");
        // The bar belongs to this window, but the value it shows is written by the pair list
        // through GLO.TREG.
        add(rt::ControlKind::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
    }
    bool Init() override {
        if (!frame.open(*this, "QIRNA", key(), {"?Aceptar", "?Cancelar"})) return false;
        // Each opening starts from "Todas", replacing any kind chosen earlier.
        QIRNA::MOD.ORI_INC = "Todas";
        return true;
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Aceptar") {
            // Stores the choice on screen into QIRNA::MOD.ORI_INC before the list opens, as the
            // reports read it from there. The window stays open afterwards, so another kind can be
            // run.
            Update();
            BENO2::AUT6701();
            Display();
        } else if (c.name == "?Cancelar") {
            close(rt::kRequestCancelled);
        }
    }
};

}  // namespace

// Runs one report and records it. The ESU buffer must already hold the pair; nothing is passed in
// or returned.
void OINCAPAC() {
    QIRNA::IncapacityReportRun run;
    run.entity = ESU.EMP_SS.clip();
    run.branch = ESU.SUCURSAL.clip();
    auto r = std::make_unique<Oincapac>();
    r->run();
    // Taken only after the run, when the report's output and its lines are complete.
    run.report = QIRNA::MOD.report;
    run.lines = r->lines;
    // The export file is read back only if the report opened and the destination is "ARCHIVO" in
    // any case of letters. Binary mode leaves a carriage return at a line's end in place; a file
    // that cannot be opened simply gives no lines.
    if (r->opened() && rt::upper(WEP.DESTINO.clip()) == "ARCHIVO") {
        std::ifstream in(QIRNA::report_export_file(), std::ios::binary);
        for (std::string line; std::getline(in, line);) run.export_lines.push_back(line);
    }
    // The entry is added even when the report did not open, so each call leaves exactly one.
    QIRNA::incapacity_report_runs().push_back(std::move(run));
}

int AUT670() {
    IncapacityKindWindow w;
    return w.Run();
}

namespace BENO2 {

void AUT6701() {
    // These are declared before the window and so are destroyed after it, which covers its checks,
    // row drawing and processing. The report opens NVS, DEP, CIU and EMP for itself.
    rt::OpenedHere ese(ESE), suc(SUC), esv(ESV), esu(ESU), ess(ESS), pss(PSS);
    IncapacityPairs w;
    w.Run();
}

}  // namespace BENO2

namespace {
// The comma expression makes the registrations run while this constant is initialised at program
// start; the final true only supplies its value. The AUT670 wrapper drops the window's result.
const bool incapacity_report_registered =
    (rt::register_procedure("AUT670", [] { AUT670(); }),
     rt::register_procedure("BENO2:AUT6701", [] { BENO2::AUT6701(); }),
     rt::register_procedure("OINCAPAC", [] { OINCAPAC(); }), true);
}  // namespace

/*
 * Prints the month's novelties between the bounds chosen in a window and keeps the same rows for
 * the preview's export. The window writes its choices into QIRNA::MOD and, through the
 * classification window, into GLO, then calls the report, which builds one SQL statement from
 * them. The report's own driver is a dummy one-row table; the real loop over NVS runs inside that
 * single record. For each novelty the lookup buffers must be filled before the detail is printed,
 * because groups, bands and sums read those global buffers.
 */
#include "selfassessment/reports/novelty_report.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cat.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/nom.h"
#include "data/tables/nvs.h"
#include "data/tables/ofi.h"
#include "data/tables/rel.h"
#include "data/tables/rsi.h"
#include "data/tables/ser.h"
#include "data/tables/snv.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/numbers.h"
#include "runtime/queue.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/classification/windows.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/classified.h"
#include "selfassessment/reports/report_frame.h"
#include "selfassessment/reports/report_window.h"

namespace BENO2 {

namespace {

constexpr const char* kNoveltyWindowKey = "Beno2:Aut610";
constexpr const char* kNoveltyReportKey = "beno2:Aut610r";
// Ties three places together: the band defined under this name, the print call for each row, and
// the sums that add up when this detail is printed.
constexpr const char* kNoveltyDetail = "detail";
// The detail columns, each clear of the one before at ten characters an inch.
constexpr long kColDocument = 10, kColName = 2100, kColCode = 5700, kColStart = 8200,
               kColDays = 9300, kColValue = 9500, kValueWidth = 1500, kColIllness = 11100,
               kColMaternity = 11900;

// The area ends at 385 + 13260 = 13645 across and 1760 + 8356 = 10116 down, inside the 14000 by
// 11000 paper. `layout_line` repeats these measures as text, so a change in one must be made in
// the other.
QIRNA::ReportKind novelty_report_kind() {
    QIRNA::ReportKind k;
    k.key = kNoveltyReportKey;
    k.title = "Informes de Novedades";
    k.paper_width = 14000;
    k.paper_height = 11000;
    k.area_x = 385;
    k.area_y = 1760;
    k.area_width = 13260;
    k.area_height = 8356;
    k.layout_line =
        "#REPORT,AT(385,1760,13260,8356),PAPER(PAPER:USER,14000,11000)#DETAIL,AT(,,,240)";
    return k;
}

// Clearing after a failed read also removes the key just put in the buffer, so a code without a
// row prints blank descriptions instead of those of the novelty before.
void fetch_or_clear(rt::Table& t, const rt::Key* k) {
    if (!t.get(k)) t.clear();
}

// The frame walks WDUM, and all the novelties are read, printed and queued while its first record
// is taken. RMPTO is the classification text for the export, and QDAT holds one export row per
// printed line.
struct Aut610r : QIRNA::ReportFrame {
    rt::CString<501> RMPTO;
    rt::Queue<WEPLO::ExportRow> QDAT;

    // The bands are built once, here, while the buffers they show are filled later, row by row.
    // The preview calls back into this object, so the export works on the QDAT of this same run.
    Aut610r() : QIRNA::ReportFrame(novelty_report_kind(), WDUM, "SELECT " + FNSQLFMT("RPT:Logo")) {
        build_bands();
        preview_export = [this] { export_list(); };
    }

    // Builds the one statement of the report from the period in GLO and the bounds in QIRNA::MOD.
    // A non-blank GLO.FILTRADO is what makes it a classified report, joined to EMP.
    std::string statement() const {
        const QIRNA::QirnaModule& m = QIRNA::MOD;
        const std::string glue = GLO.DRIVERPEGAR.clip();
        // The three codes are compared as one joined string, so the range follows their combined
        // order and does not limit each code separately. With bounds 01-A-1 and 03-B-2, a novelty
        // of 02-Z-9 is included although Z lies beyond B.
        const std::string joined =
            " NVS.EMP_SS " + glue + " NVS.SUCURSAL " + glue + " NVS.SERVICIO ";
        const std::string from = FNSQLFMT(m.EMP_SS.str() + m.SUCURSAL.str() + m.SERVICIO.str());
        const std::string to = FNSQLFMT(m.EMP_SS_H.str() + m.SUCURSAL_H.str() + m.SERVICIO_H.str());
        // Starts with the bare year because both statements below end their own text with "NVS.ANO
        // = ". Anything put in front of the year here would break both of them.
        const std::string conditions =
            FNSQLFMT(GLO.ANO.clip()) + " AND " + " NVS.MES = " + FNSQLFMT(GLO.MES.clip()) +
            " AND " + joined + " >= " + from + " AND " + joined + " <= " + to + " AND " +
            " NVS.COD_NOVEDAD >= " + FNSQLFMT(m.COD_NOVEDAD_D.str()) + " AND " +
            " NVS.COD_NOVEDAD <= " + FNSQLFMT(m.COD_NOVEDAD_H.str());
        // Without a filter no employee column is needed and NVS is read alone. The order begins
        // with administrator, branch and service, as the groups do; otherwise the same group would
        // break and total several times.
        if (GLO.FILTRADO.blank()) {
            return "SELECT * FROM NVS  WHERE  NVS.ANO = " + conditions +
                   " ORDER BY NVS.EMP_SS,NVS.SUCURSAL,NVS.SERVICIO,NVS.DOCTO_IDENT";
        }
        // The filter and the order may name employee columns, hence the join. GLO.ORDEN stands
        // between two commas, so it must name at least one column whenever GLO.FILTRADO is set. It
        // comes after the service, so equal classification values stay together within one
        // service.
        return "SELECT * FROM NVS, EMP  WHERE  NVS.DOCTO_IDENT = EMP.DOCTO_IDENT AND   NVS.ANO = " +
               conditions + " AND " + GLO.FILTRADO.clip() +
               " ORDER BY NVS.EMP_SS,NVS.SUCURSAL,NVS.SERVICIO," + GLO.ORDEN.clip() +
               ",NVS.DOCTO_IDENT";
    }

    // Lays out the page header, the four nested groups, the detail and the totals. The lambdas
    // read the global buffers when they are called, not now.
    void build_bands() {
        common_header();
        rt::ReportBand& h = report.page_header;
        h.field("?NVS:EMP_SS", NVS.EMP_SS, "@s2", 1500, 950);
        h.field("?NVS:SUCURSAL", NVS.SUCURSAL, "@s12", 1800, 950);
        h.field("?NVS:SERVICIO", NVS.SERVICIO, "@s2", 3200, 950);
        struct Heading {
            const char *upper, *lower;
            long x;
        };
        // Column positions are measured from the report's area, but the page header is placed on
        // the paper, so `area_x` is added: "Documento" stands at 385 + 10 = 395, above the
        // document printed at 10.
        const Heading headings[] = {{"Documento", "", kColDocument},
                                    {"Apellidos        Nombre", "", kColName},
                                    {"Novedad ", "", kColCode},
                                    {"Fecha ", "Inicial", kColStart},
                                    {"Dias", "", kColDays},
                                    {"Valor ", "", kColValue + 800},
                                    {"Numeros de  Incapacidades", "General", kColIllness},
                                    {"", "Maternidad", kColMaternity}};
        int n = 0;
        for (const Heading& x : headings) {
            // Counts every heading, also one with only an upper or a lower text, so the number in
            // a control's name is the column's: "Maternidad" is ?L8 and there is no ?H8.
            ++n;
            if (*x.upper) h.string("?H" + std::to_string(n), x.upper, kind.area_x + x.x, 1250);
            if (*x.lower) h.string("?L" + std::to_string(n), x.lower, kind.area_x + x.x, 1450);
        }

        // Declared from the outermost to the innermost, in the order in which the statement sorts
        // the rows. The last one follows GLO.RPMTO, which is not a column of NVS and has to be set
        // for each row before printing.
        report.group("administradora", [] { return NVS.EMP_SS.str(); });
        report.group("sucursal", [] { return NVS.SUCURSAL.str(); });
        report.group("servicio", [] { return NVS.SERVICIO.str(); });
        report.group("clasificacion", [] { return GLO.RPMTO.str(); });
        auto& admin = *report.find_group("administradora");
        auto& branch = *report.find_group("sucursal");
        auto& service = *report.find_group("servicio");
        auto& value = *report.find_group("clasificacion");

        // A new service (and so every new branch and administrator) heads its lines with
        // the three of them.
        rt::ReportBand& gh = service.header;
        // Leaves room for three lines, at 60, 300 and 540: administrator, branch and service.
        gh.height = 780;
        gh.string("?ADM", "Adminitradora :", 31, 60);
        gh.field("?GH:EMP_SS", NVS.EMP_SS, "@s2", 1700, 60);
        gh.field("?ESS:DESCRIPCION", ESS.DESCRIPCION, "@s30", 2100, 60);
        gh.string("?SUC", "Sucursal :", 31, 300);
        gh.field("?GH:SUCURSAL", NVS.SUCURSAL, "@s12", 1700, 300);
        gh.field("?SUC:NOMBRE_SUC", SUC.NOMBRE_SUC, "@s30", 3100, 300);
        gh.field("?SUC:NIT", SUC.NIT, "@s15", 6400, 300);
        gh.field("?SUC:DV", SUC.DV, "@s1", 8100, 300);
        gh.field("?SUC:TIPO_NIT", SUC.TIPO_NIT, "@s1", 8400, 300);
        gh.string("?SER", "Servicio", 31, 540);
        gh.field("?GH:SERVICIO", NVS.SERVICIO, "@s2", 1700, 540);
        gh.field("?SER:DESCRIPCION", SER.DESCRIPCION, "@s30", 2100, 540);
        value.header.height = 260;
        // In the office's words; the export keeps the fields' names.
        value.header.field(
            "?LOC:RMPTO",
            [] {
                return BENO2::classification_captions() + ": " + rt::clip(GLO.RPMTO.str()) + " " +
                       rt::clip(GLO.DESCPMTO.str());
            },
            "@s255", 31, 20);

        rt::ReportBand& d = report.detail(kNoveltyDetail, 167);
        d.field("?NVS:EMPLEADO", NVS.EMPLEADO, "@s20", kColDocument, 0);
        d.field("?GLO:NOMBRE", QIRNA::MOD.NOMBRE, "@s35", kColName, 0);
        d.field("?NVS:COD_NOVEDAD", NVS.COD_NOVEDAD, "@s3", kColCode, 0);
        d.field("?SNV:DESCRIPCION", SNV.DESCRIPCION, "@s20", kColCode + 400, 0);
        // The date is handed over as its day number in text, and the picture "@d6." turns it into
        // a date when printed.
        d.field(
            "?NVS:F_INI",
            [] { return rt::num_text(static_cast<long long>(NVS.F_INI.day_number())); }, "@d6.",
            kColStart, 0);
        d.field("?NVS:DIAS", NVS.DIAS, "@n2", kColDays, 0);
        d.field("?NVS:VALOR", NVS.VALOR, "@n13.2", kColValue, 0, kValueWidth, rt::Align::Right);
        d.field("?NVS:N_INCEG", NVS.N_INCEG, "@s7", kColIllness, 0);
        d.field("?NVS:N_LICMAT", NVS.N_LICMAT, "@s7", kColMaternity, 0);

        using Reset = rt::ReportControl::Reset;
        // Adds to a footer the sum of NVS.VALOR for its own group, starting again when that group
        // changes. Each printed detail counts at all four levels: services of 100 and 250 in one
        // branch show 100 and 250 in their footers and 350 in the branch's.
        const auto total = [&](rt::ReportBand& b, const char* group) {
            b.sum(
                 std::string("?T:") + group, [] { return NVS.VALOR; }, "@n13.2", kColValue, 30,
                 kValueWidth, Reset::Group, group)
                .detail = kNoveltyDetail;
        };
        // The footers go from the innermost group outwards, and every total sits in the value
        // column with the same width and picture, so the sums line up under the details.
        value.footer.height = 300;
        value.footer.string("?TOTPOR", "Total por ", 31, 30);
        value.footer.field("?F:NOMBRE", QIRNA::MOD.NOMBRE, "@s35", kColName, 30);
        total(value.footer, "clasificacion");
        service.footer.height = 300;
        service.footer.string("?TOTSER", "Total Servicio .......", 31, 30);
        total(service.footer, "servicio");
        branch.footer.height = 300;
        branch.footer.string("?TOTSUC", "Total Sucursal .......", 31, 30);
        total(branch.footer, "sucursal");
        admin.footer.height = 360;
        admin.footer.string("?TOTADM", "Total Administradora .......", 31, 30);
        total(admin.footer, "administradora");
    }

    // The base opens first, and if it refuses, none of these tables is opened and no row is read.
    // Besides NVS they are the tables the lookups and the classification's descriptions are read
    // from.
    bool Init() override {
        if (!QIRNA::ReportFrame::Init()) return false;
        open_tables(
            {&NVS, &EMP, &ESS, &SUC, &SER, &SNV, &WDUM, &NOM, &OFI, &REL, &RSI, &DTR, &DTS, &DTX});
        // The export must hold the lines of this run only, so the queue is emptied before the
        // first novelty is read.
        QDAT.free();
        return true;
    }

    // The driver yields one row: the report is made once.
    rt::RecordAction ValidateRecord() override {
        // A second driver row would send the statement again and print and queue the whole list
        // twice.
        return records() > 1 ? rt::RecordAction::Stop : rt::RecordAction::Take;
    }

    // Runs the whole report: sends the statement, passes each novelty to row(), and tells a normal
    // end from a driver failure.
    bool TakeRecord() override {
        const std::string sql = statement();
        // Serves both a statement that could not be sent and a read that broke off midway. The SQL
        // goes to the clipboard as well as into the message, so that it can be run by hand.
        const auto fail = [&] {
            rt::set_clipboard(sql);
            return stop_on_error(rt::error_text() + " NVS " + rt::driver_message() + " " + sql);
        };
        // Classified, each row fills the novelty's buffer and then its employee's; the rows
        // read as the loop asks for them, never all held at once.
        // The administrators, branches, services, novelty codes and classifications'
        // descriptions the novelties name: a few rows the report writes none of, each read
        // once a run (the employees are many: read as before).
        rt::KeptReadsHere kept_administrators(ESS), kept_branches(SUC), kept_services(SER),
            kept_codes(SNV), kept_payrolls(NOM), kept_trades(OFI), kept_relations(REL),
            kept_unions(RSI), kept_structures(DTR), kept_descriptions(DTS),
            kept_company_descriptions(DTX);
        // The choice must follow the same test as statement(): the joined call expects the
        // employee's columns after those of NVS, and only the filtered statement selects them. The
        // kept reads declared above stay in force until this method returns.
        const bool sent = GLO.FILTRADO.blank() ? NVS.send_sql_streaming(sql)
                                               : NVS.send_sql_joined_streaming(sql, {&EMP});
        if (!sent) return fail();
        long rows = 0;
        while (NVS.next()) {
            // Checks in with the frame at rows 101, 202 and so on, not at every row. A false
            // answer ends the reading early, and what has been printed and queued so far stays.
            if (++rows % 101 == 0 && !keep_responsive(rows)) return true;
            row();
        }
        // next() returns false both at the end of the rows and on an error; only the error code
        // tells them apart. Without this test a list cut short would pass for a complete one.
        if (rt::error_code() != rt::kNoRecordAvailable) return fail();
        return true;
    }

    // Handles the novelty in NVS's buffer: looks up its employee and descriptions, sets the
    // classification, prints the detail and stores the line for both exports. The order matters,
    // since the print reads what the steps before it left in the buffers.
    void row() {
        QIRNA::QirnaModule& m = QIRNA::MOD;
        // Reads the employee by document in both kinds of report, also after the joined statement,
        // so what follows does not depend on which one was sent.
        EMP.clear();
        EMP.DOCTO_IDENT = NVS.DOCTO_IDENT.str();
        fetch_or_clear(EMP, EMP.EMPLLAVE7);
        // Surname and name with one blank between them, cut at the 35 characters of the printed
        // column. The outer clip removes the blank left over when there is no name, so an employee
        // not found gives an empty text.
        m.NOMBRE = rt::first_chars(
            rt::clip(rt::clip(EMP.APELLIDO.str()) + " " + rt::clip(EMP.NOMBRE.str())), 35);
        ESS.clear();
        ESS.EMP_SS = NVS.EMP_SS.str();
        fetch_or_clear(ESS, ESS.ESSLLAVE);
        SER.clear();
        SER.SERVICIO = NVS.SERVICIO.str();
        fetch_or_clear(SER, SER.SERLLAVE);
        SUC.clear();
        SUC.SUCURSAL = NVS.SUCURSAL.str();
        fetch_or_clear(SUC, SUC.SUCLLAVE);
        SNV.clear();
        SNV.COD_NOVEDAD = NVS.COD_NOVEDAD.str();
        fetch_or_clear(SNV, SNV.SNVLLAVE);
        if (rt::Control* c = control("?Progress:UserString")) {
            c->text = rt::clip(NVS.DOCTO_IDENT.str()) + " " + rt::clip(NVS.EMP_SS.str()) + " " +
                      NVS.SUCURSAL.str() + " " + NVS.SERVICIO.str();
        }
        // Must run before the print: the innermost group compares GLO.RPMTO, and a value left from
        // the previous novelty would put this one under the wrong heading. The text below is built
        // from the same fields of GLO.
        DISRMPTONVS();
        RMPTO = GLO.CAMRPMTO.clip() + ": " + GLO.RPMTO.clip() + " " + GLO.DESCPMTO.clip();
        report.print(kNoveltyDetail);
        using QIRNA::export_number;
        // The line of the destination "Archivo" has nine columns in an order of its own, starting
        // with the maternity licence number. It is independent of the twenty cells queued below.
        export_line({NVS.N_LICMAT.str(), SNV.DESCRIPCION.str(), NVS.DOCTO_IDENT.str(),
                     m.NOMBRE.str(), NVS.COD_NOVEDAD.str(), rt::format_date(NVS.F_INI, "@D6."),
                     export_number(NVS.DIAS), export_number(NVS.VALOR, true), NVS.N_INCEG.str()});
        // The cells are matched by position with kColumns in export_list(), so both lists must
        // change together. Cell 16, for example, is the start date as a day number, because column
        // 16 has the picture "@d6.".
        QDAT.buffer.C = {NVS.EMP_SS.clip(),
                         ESS.DESCRIPCION.clip(),
                         NVS.SUCURSAL.clip(),
                         SUC.NOMBRE_SUC.clip(),
                         SUC.NIT.clip(),
                         SUC.DV.clip(),
                         SUC.TIPO_NIT.clip(),
                         NVS.SERVICIO.clip(),
                         SER.DESCRIPCION.clip(),
                         RMPTO.clip(),
                         GLO.RPMTO.clip(),
                         NVS.DOCTO_IDENT.clip(),
                         m.NOMBRE.clip(),
                         NVS.COD_NOVEDAD.clip(),
                         SNV.DESCRIPCION.clip(),
                         rt::num_text(static_cast<long long>(NVS.F_INI.day_number())),
                         rt::num_text(static_cast<long long>(NVS.DIAS)),
                         rt::num_text(NVS.VALOR),
                         NVS.N_INCEG.clip(),
                         NVS.N_LICMAT.clip()};
        // Brings every cell down to 255 characters at most, the length the widest column, RMPTO,
        // declares in its picture.
        for (std::string& cell : QDAT.buffer.C) cell = rt::fit_at_most(cell, 255);
        QDAT.add();
    }

    // The preview's "Exportacion": every printed line, twenty columns, in the format the
    // person picks, to "beno2_Aut610r" in the current folder.
    void export_list() {
        struct Column {
            const char *name, *picture;
        };
        static const Column kColumns[] = {{"ENTIDAD ADMINISTRADORA", "@s2"},
                                          {"DESCRIPCION", "@s30"},
                                          {"SUCURSAL DE SEGURIDAD SOCIAL", "@s12"},
                                          {"NOMBRE SUCURSAL", "@s30"},
                                          {"NIT", "@s15"},
                                          {"DV", "@s1"},
                                          {"TIPO DE NIT", "@s1"},
                                          {"SERVICIO DE SEGURIDAD SOCIAL", "@s2"},
                                          {"DESCRIPCION", "@s30"},
                                          {"RMPTO", "@s255"},
                                          {"RPMTO", "@S20"},
                                          {"DOCUMENTO DE IDENTIDAD", "@s20"},
                                          {"NOMBRE", "@S20"},
                                          {"CODIGO NOVEDAD", "@s3"},
                                          {"NOVEDADES", "@s25"},
                                          {"FECHA DE INICIAL :", "@d6."},
                                          {"NUMERO DE DIAS", "@n2"},
                                          {"VALOR", "@n13.2"},
                                          {"NRO. INCAPACIDAD E.G.", "@s16"},
                                          {"NRO. LICENCIA MATERNIDAD", "@s16"}};
        rt::Queue<WEPLO::ExportColumn> QHL;
        // Numbers the columns from 1 to 20 in the order of the table, the same numbers the first
        // parameter below lists.
        std::int16_t id = 0;
        for (const Column& c : kColumns) {
            QHL.buffer = {};
            QHL.buffer.ID = ++id;
            QHL.buffer.NOMBRE = c.name;
            QHL.buffer.LONGITUD = 100;
            QHL.buffer.PICT = c.picture;
            QHL.add();
        }
        rt::Queue<WEPLO::ExportParameter> Q;
        // The first entry lists all twenty column numbers and a later one repeats their count, so
        // a new column has to be added here as well as in kColumns and in row().
        for (const char* p : {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,", ";", "Spanish",
                              "", "1", "", "20", "HTML|EXCEL|WORD|ASCII|XML|", "REPORT"}) {
            Q.buffer.FIELDPAR = p;
            Q.add();
        }
        // The file in the current folder, which comes back after the export window.
        std::error_code ec;
        // When the current folder can't be read, `folder` stays empty, the file name becomes a
        // relative one, and the restoring step at the end is skipped.
        const std::filesystem::path folder = std::filesystem::current_path(ec);
        // Windows allows no colon in a file name, so "beno2:Aut610r" becomes "beno2_Aut610r".
        const std::string stem = rt::replace_all(kNoveltyReportKey, ":", "_");
        // The sheet keeps its name in the file; the window reads in the office's words.
        WEPLO::WINEXPEXCEL(QHL, QDAT, Q, 0, "Report the VSV", 0, 1, (folder / stem).string(),
                           "Exportación de novedades");
        if (!ec) std::filesystem::current_path(folder, ec);
    }
};

// "Informe de Novedades".
class Aut610 : public rt::Window {
  public:
    // The controls are bound straight to the fields of QIRNA::MOD, so the report reads the bounds
    // from there without any being passed, and they outlive the window.
    Aut610() : rt::Window(kNoveltyWindowKey, "Informe de Novedades") {
        QIRNA::QirnaModule& m = QIRNA::MOD;
        add_period_displays(*this);
        add(rt::ControlKind::Check, "?GLO:CLASIFICAMG", "Clasificado").var =
            rt::bind_var(m.CLASIFICAMG);
        add_administrator_ranges(*this);
        const auto entry = [this](const char* name, auto& var, const char* picture) {
            auto& c = add(rt::ControlKind::Entry, name);
            c.var = rt::bind_var(var);
            c.picture = picture;
        };
        add(rt::ControlKind::Prompt, "?PromptNovedad", "Novedad:");
        entry("?GLO:COD_NOVEDAD_D", m.COD_NOVEDAD_D, "@s3");
        add(rt::ControlKind::Button, "?LookupNovedadD", "...");
        entry("?GLO:COD_NOVEDAD_H", m.COD_NOVEDAD_H, "@s3");
        add(rt::ControlKind::Button, "?LookupNovedadH", "...");
        add(rt::ControlKind::Button, "?Cancelar", "Cancelar");
        add(rt::ControlKind::Button, "?Informe", "Informe");
    }

    bool Init() override {
        // The request is a global value, so the window keeps its own note of having been opened to
        // view, for the lookups it starts later.
        in_view_ = rt::global_request() == rt::kViewRecord;
        // These names must match the controls added by the constructor and by
        // add_administrator_ranges(), letter for letter.
        const std::vector<std::string> secured = {
            "?GLO:EMP_SS",   "?GLO:EMP_SS_H",   "?GLO:SUCURSAL",      "?GLO:SUCURSAL_H",
            "?GLO:SERVICIO", "?GLO:SERVICIO_H", "?GLO:COD_NOVEDAD_D", "?GLO:COD_NOVEDAD_H",
            "?LookupEmpSS",  "?LookupEmpSSH",   "?LookupNovedadD",    "?LookupNovedadH",
            "?Cancelar",     "?Informe"};
        if (!frame_.open(*this, "QIRNA", kNoveltyWindowKey, secured)) return false;
        for (rt::Table* t : {static_cast<rt::Table*>(&CAT), static_cast<rt::Table*>(&ESV),
                             static_cast<rt::Table*>(&SNV)}) {
            // Only a table that was closed and that this window managed to open is noted. One
            // already open belongs to the caller and must stay open after this window ends.
            if (!t->is_open() && t->open()) opened_.push_back(t);
        }
        return true;
    }

    // Emptying the list after closing makes a second call harmless: no table is closed twice.
    void Kill() override {
        for (rt::Table* t : opened_) t->close();
        opened_.clear();
    }

    // A field and its "..." button share one handler; the last argument tells which of the two was
    // used, and the one before it whether the lower bound is meant.
    void TakeAccepted(rt::Control& c) override {
        const std::string& n = c.name;
        if (n == "?GLO:EMP_SS" || n == "?LookupEmpSS") {
            accept_administrator_bound(*this, frame_.rights_sum, in_view_, true,
                                       n == "?LookupEmpSS");
        } else if (n == "?GLO:EMP_SS_H" || n == "?LookupEmpSSH") {
            accept_administrator_bound(*this, frame_.rights_sum, in_view_, false,
                                       n == "?LookupEmpSSH");
        } else if (n == "?GLO:COD_NOVEDAD_D" || n == "?LookupNovedadD") {
            novelty_bound(true, n == "?LookupNovedadD");
        } else if (n == "?GLO:COD_NOVEDAD_H" || n == "?LookupNovedadH") {
            novelty_bound(false, n == "?LookupNovedadH");
        } else if (n == "?Cancelar") {
            close(rt::kRequestCancelled);
        } else if (n == "?Informe") {
            print_report();
        }
    }

  private:
    // Opens the list of novelty codes to select from and answers true only when a row was chosen.
    // The callers then take the code from SNV's buffer.
    bool novelty_lookup() {
        return rt::run_with_request(frame_.rights_sum, in_view_, rt::kSelectRecord, [] {
                   run_outside_lookup("BENO1:BRWSNV");
               }) == rt::kRequestCompleted;
    }

    // A novelty code bound: a typed code SNV lacks opens the codes' lookup (cancelled: the
    // cursor back in the field); the lower bound then becomes the upper one too.
    void novelty_bound(bool lower, bool button) {
        QIRNA::QirnaModule& m = QIRNA::MOD;
        auto& bound = lower ? m.COD_NOVEDAD_D : m.COD_NOVEDAD_H;
        // Brings the typed text into the variable first; otherwise the lookup would work with the
        // value from before the edit.
        Update();
        if (button) {
            SNV.clear();
            SNV.COD_NOVEDAD = bound.str();
            // Cancelling the lookup from the button keeps the old code, and the steps below still
            // run. A blank field is accepted without a lookup.
            if (novelty_lookup()) bound = SNV.COD_NOVEDAD.str();
        } else if (!bound.blank()) {
            SNV.clear();
            SNV.COD_NOVEDAD = bound.str();
            if (!SNV.get(SNV.SNVLLAVE)) {
                if (!novelty_lookup()) {
                    focus(lower ? "?GLO:COD_NOVEDAD_D" : "?GLO:COD_NOVEDAD_H");
                    // Leaves before the copy to the upper bound, so a rejected code never spreads
                    // to it.
                    return;
                }
                bound = SNV.COD_NOVEDAD.str();
            }
        }
        Reset(false);
        // Entering 105 as the lower bound sets the upper one to 105 too, for a report of that
        // single code. For 105 to 110 the upper bound has to be entered after the lower.
        if (lower) m.COD_NOVEDAD_H = m.COD_NOVEDAD_D.str();
        Display();
    }

    void print_report() {
        Update();
        // Both texts are global and may still hold those of an earlier report. Left in place, they
        // would make statement() build a filtered report nobody asked for.
        GLO.ORDEN = "";
        GLO.FILTRADO = "";
        if (QIRNA::MOD.CLASIFICAMG == 1) {
            if (QIRNA::WINCLAEMP() != rt::kRequestCompleted) {
                // A cancelled classification empties the queue and returns without closing, so the
                // window stays open with its ranges.
                GLO.QCL.free();
                rt::notice("Proceso Cancelado ", " proceso no Continuado ", rt::Icon::Asterisk);
                return;
            }
            // Completing the classification without a filter is allowed: the notice is shown, and
            // statement() then reads NVS alone, with every employee.
            if (GLO.FILTRADO.blank()) {
                rt::notice("No indicó la clasificación ", " Se imprimen sin selección ",
                           rt::Icon::Asterisk);
            }
        } else {
            // An unclassified report heads its groups with no classification, whatever an
            // earlier window left in the queue.
            GLO.QCL.free();
        }
        AUT610R();
        close(rt::kRequestCompleted);
    }

    weplo::Frame frame_;
    bool in_view_ = false;
    std::vector<rt::Table*> opened_;
};

}  // namespace

// Takes no arguments: the ranges in QIRNA::MOD, the period and the filter and order in GLO must be
// set before the call, also when it is reached by its registered name.
int AUT610R() {
    auto r = std::make_unique<Aut610r>();
    return r->run();
}

int AUT610() {
    auto w = std::make_unique<Aut610>();
    return w->Run();
}

namespace {
// The comma expression registers both procedures while the program's static objects are
// initialized, and its last operand gives the constant its value.
const bool novelty_report_registered =
    (rt::register_procedure("BENO2:AUT610", [] { AUT610(); }),
     rt::register_procedure("BENO2:AUT610R", [] { AUT610R(); }), true);
}  // namespace

}  // namespace BENO2

// The report of the authorisation queue: the payments loaded, one line each with the
// employee, the name, the cheque number and the value, and the grand total; the device of
// the destination dialog, the page numbering, the page copies and their list, the mail, the
// preview with its list export.
#include "runtime/report.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "data/globals.h"
#include "data/report_look.h"
#include "data/weplo.h"
#include "legal/authorisation/authorisation.h"
#include "legal/tosk.h"
#include "runtime/callbyname.h"
#include "runtime/csv_text.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/period_words.h"
#include "runtime/run_objects.h"
#include "runtime/system_errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

constexpr const char* kRptKey = "Tosk:RptAutoriza";
constexpr const char* kRptLayoutLine =
    "#REPORT,AT(344,1563,7781,8688),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,7771,198)";

AuthorisationReport g_atz_report;
const rt::KeptPerRun kept_atz_report(g_atz_report);

std::string rpt_device() {
    return rt::upper(WEP.DESTINO.clip());
}

// The page copies (the temporary base, the copy's number in three digits), their list and
// the lines of the device "Archivo".
std::string rpt_copy_file(long copy) {
    return WEP.TMPFILE.clip() + rt::format_number(static_cast<double>(copy), "@n03") + ".txt";
}
std::string rpt_list_file() {
    return WEP.TMPFILE.clip() + ".lst";
}
std::string rpt_archive_file() {
    return WEP.TMPFILE.clip() + ".csv";
}

// The preview's "Exportacion": the printed lines with their three columns.
void rpt_export() {
    rt::Queue<WEPLO::ExportColumn> columns;
    rt::Queue<WEPLO::ExportRow> rows;
    rt::Queue<WEPLO::ExportParameter> parameters;
    const char* headings[] = {"Empleado", "Nombre", "Valor"};
    const char* pictures[] = {"@S20", "@S80", "@n14"};
    for (std::int16_t i = 0; i < 3; ++i) {
        columns.buffer = WEPLO::ExportColumn{};
        columns.buffer.ID = static_cast<std::int16_t>(i + 1);
        columns.buffer.NOMBRE = headings[i];
        columns.buffer.LONGITUD = 100;
        columns.buffer.PICT = pictures[i];
        columns.add();
    }
    for (const QatzEntry& e : MOD.QATZ.entries()) {
        rows.buffer = WEPLO::ExportRow{};
        rows.buffer.C = {e.EMPLEADO.clip(), e.NOMBRE.clip(), rt::num_text(e.VALOR)};
        rows.add();
    }
    for (const char* p :
         {"1,2,3,", ";", "Spanish", "", "1", "", "3", "HTML|EXCEL|WORD|ASCII|XML|", "REPORT"}) {
        parameters.buffer = WEPLO::ExportParameter{};
        parameters.buffer.FIELDPAR = p;
        parameters.add();
    }
    std::error_code ec;
    const std::string file =
        (std::filesystem::current_path(ec) / rt::replace_all(kRptKey, ":", "_")).string();
    WEPLO::WINEXPEXCEL(columns, rows, parameters, 0, "Reporte totales por Banco ", 0, 1, file);
}

struct RptAutoriza : rt::Window {
    weplo::Frame frame;
    rt::Report report{kRptKey};
    bool opened = false;
    bool to_disk = false;
    rt::ReportLines archive;
    const QatzEntry* line = nullptr;  // the entry the detail band prints

    RptAutoriza() : rt::Window(kRptKey, "Generando Reportes...") {
        using K = rt::ControlKind;
        add(K::Progress, "?Progress:Thermometer");
        add(K::Display, "?Progress:UserString");
        add(K::Display, "?Progress:PctText");
        add(K::Button, "?Progress:Cancel", "Cancel");
        report.area_x = 344;
        report.area_y = 1563;
        report.area_width = 7781;
        report.area_height = 8688;
        layout();
    }

    void layout() {
        rt::ReportBand& h = report.page_header;
        h.field("?GLO:EMPRESA", GLO.EMPRESA, "@s100", 1500, 100);
        h.field(
            "?GLO:HORA",
            [] { return rt::num_text(static_cast<long long>(GLO.HORA.clock_number())); }, "@t4.",
            6900, 500);
        h.field("?GLO:NIT", GLO.NIT, "@s16", 1500, 300);
        h.string("?STRPGN", std::string(rt::kPageCounterText), 6000, 100);
        h.image("?LOGO", "DOLVEX.JPG", 100, 100, 1200);
        h.string("?SISTEMA", "Sistema - Quintara", 1500, 500);
        h.field("?GLO:SUBTITULO", GLO.SUBTITULO, "@s80", 1500, 900);
        // The payroll and its period in words, on a line of their own: beside the user's name
        // a long month would run over it.
        h.field(
            "?GLO:NOMINA",
            [] {
                return "Nómina " + GLO.TIPO_NOM.clip() + "/" + GLO.CLASE_NOM.clip() + " de " +
                       rt::period_words(GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip());
            },
            "@s80", 1500, 1100);
        h.string("?FECHA", "Fecha :", 6000, 300);
        h.field(
            "?GLO:FECHA",
            [] { return rt::num_text(static_cast<long long>(GLO.FECHA.day_number())); }, "@d6.",
            6900, 300);
        h.string("?HORA", "Hora :", 6000, 500);
        h.field("?GLO:USUARIO", GLO.USUARIO, "@s12", 6000, 700);
        h.string("?T:IDENT", "Identificación", 344, 1350);
        h.string("?T:NOMBRE", "Nombre", 2400, 1350);
        h.string("?T:VALOR", "Valor", 6900, 1350, 1200, rt::Align::Right);

        rt::ReportBand& d = report.detail("?Detail", 167);
        d.field(
            "?GLO::NOMBRE", [this] { return line ? line->NOMBRE.clip() : std::string(); }, "@s80",
            2056, 0, 3800);
        d.field(
            "?GLO::N_CHEQUE", [this] { return line ? line->N_CHEQUE.clip() : std::string(); },
            "@s16", 5900, 0, 900);
        d.field(
            "?GLO::VALOR", [this] { return rt::num_text(line ? line->VALOR : 0.0); }, "@n11", 6556,
            0, 1200, rt::Align::Right);
        d.field(
            "?GLO::EMPLEADO", [this] { return line ? line->EMPLEADO.clip() : std::string(); },
            "@s20", 0, 0, 2000);

        rt::ReportBand& f = report.free_band("?Totales", 400);
        f.string("?VALORTOTAL", "Valor Total", 4800, 100);
        f.sum(
             "?TOTAL", [this] { return line ? line->VALOR : 0.0; }, "@n15", 6056, 100, 1700,
             rt::ReportControl::Reset::Never, "")
            .align = rt::Align::Right;
        if (rt::ReportControl* total = f.control("?TOTAL")) total->detail = "?Detail";
    }

    bool Init() override {
        WEP.PROCESO = kRptKey;
        GLO.FECHA = rt::today();
        GLO.HORA = rt::clock_now();
        O_GETDEV();
        // The dialog cancelled leaves the request 2, or no process key.
        if (rt::global_request() == 2 || WEP.PROCESO.clip().empty()) return false;
        // "Disco" exactly: the generic printer, printing to the temporary file.
        if (WEP.DESTINO.clip() == "Disco") {
            WEP.SAVPRINTER = report.printer.device;
            report.printer.device = WEP.GENPRINT.str();
            report.printer.to_file = true;
            report.printer.file = WEP.TMPFILE.clip();
            to_disk = true;
        }
        report.printer.copies = WEP.NCOPIAS;
        rt::global_request() = 0;
        WEP.PROCESO = kRptKey;
        if (!frame.open(*this, "TOSK", kRptKey, {})) return false;
        if (rpt_device() == "ARCHIVO") {
            if (!archive.open(rpt_archive_file())) {
                rt::stop("No se pudo crear el archivo del informe " + rpt_archive_file());
                return false;
            }
        }
        set_timer(10);
        weplo::apply_report_look(report);
        opened = true;
        return true;
    }

    // The first wait prints the queue once, whatever the parameter table holds.
    bool Ask() override {
        if (closing()) return false;
        const long total = MOD.QATZ.records();
        long done = 0;
        bool cancelled = false;
        for (const QatzEntry& e : MOD.QATZ.entries()) {
            if (rt::driver().cancel_pressed(*this, done)) {
                cancelled = true;
                break;
            }
            line = &e;
            report.print("?Detail");
            // Each value followed by its comma, through the one CSV writer.
            archive.line(rt::csv_row(
                {e.EMPLEADO.clip(), e.NOMBRE.clip(), rt::num_text(e.VALOR), std::string()}, ','));
            ++done;
            ++g_atz_report.lines;
            g_atz_report.total += e.VALOR;
            if (done % 100 == 0) rt::yield_events();
            if (rt::Control* c = control("?Progress:PctText"))
                c->text = std::to_string(total ? done * 100 / total : 100) + "%";
        }
        if (!cancelled) {
            report.close_groups();
            report.print("?Totales");
        }
        close(cancelled ? rt::kRequestCancelled : rt::kRequestCompleted);
        return false;
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Progress:Cancel") close(rt::kRequestCancelled);
    }

    void finish(bool completed) {
        report.end();
        const std::vector<std::string> pages = report.page_files();
        const auto n = static_cast<std::int32_t>(pages.size());
        for (std::int32_t i = 1; i <= n; ++i)
            CONTEOPAGINAS(pages[static_cast<std::size_t>(i - 1)], n, i, report.page_kind());
        const std::string where = rpt_device();
        if ((where == "METAFILE" || where == "EMAIL") && n > 0 &&
            rt::write_page_copies(pages, rpt_copy_file, rpt_list_file(), kRptLayoutLine, kRptKey) &&
            where == "EMAIL")
            O_ENVIARMAIL(WEP.COMPANIA.str(), WEP.PROCESO.clip(), rpt_list_file());
        for (const auto& page : pages) {
            std::ifstream in(page, std::ios::binary);
            g_atz_report.pages.emplace_back(std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>());
        }
        g_atz_report.page_files = pages;
        if (completed) {
            rt::PreviewWindow preview(kRptKey, report);
            preview.export_procedure = rpt_export;
            preview.Run();
        }
        archive.finish(kRptKey);
        if (to_disk) {
            // The printer as it was before the print to disk.
            report.printer.device = WEP.SAVPRINTER.clip();
            report.printer.to_file = false;
            report.printer.file.clear();
            to_disk = false;
        }
    }
};

[[maybe_unused]] const bool exported =
    (rt::register_procedure("TOSK:RPTAUTORIZA", [] { RPTAUTORIZA(); }), true);

}  // namespace

const AuthorisationReport& last_authorisation_report() {
    return g_atz_report;
}

void RPTAUTORIZA() {
    g_atz_report = AuthorisationReport{};
    RptAutoriza r;
    const int answer = r.Run();
    if (!r.opened) return;
    g_atz_report.opened = true;
    r.finish(answer == rt::kRequestCompleted);
}

}  // namespace TOSK

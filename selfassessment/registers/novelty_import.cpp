/*
 * Imports a flat file of novelties in four readings: the retirement code, the entry code, the
 * permanent change code, then the other codes, so a person's lines are applied in that order
 * wherever they stand in the file. A line is cut into fields, checked against the registers and
 * written in its own transaction. The checks leave the rows they found in the shared table
 * buffers, and the writing step works on those same ESE and EMP rows, so nothing may move these
 * buffers between the two. The window runs the same import and keeps its result for later reading.
 */
#include "selfassessment/registers/novelty_import.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "common/contribution_novelty.h"
#include "data/globals.h"
#include "data/roles.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/snv.h"
#include "data/tables/suc.h"
#include "data/weplo.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "runtime/trace.h"
#include "runtime/typed_amount.h"
#include "runtime/window.h"

namespace BENO2 {

namespace {

constexpr const char* kNoveltyImportKey = "Beno2:ImpNVS";
// Lines of 67 characters; the administrator's code of the reference lists (up to six
// characters: "EPS037", "230301", "14-28") goes after them, in 68-73, and the two of 1-2
// then stay blank: a file written with the two-character field reads as before.
const rt::TextFileDeclaration NEP{73, rt::Clip::Off};

// The typed record of one line.
struct NepRecord {
    // Kept as clipped text, so a refusal can quote a field as it was written; dates and amounts
    // are converted later.
    std::string EMP_SS, SUCURSAL, SERVICIO, DOCTO_IDENT, COD_NOVEDAD, F_INI, F_FIN, SAL_BAS, VALOR;
    std::string short_entity, long_entity;  // 1-2 and 68-73 as written
    explicit NepRecord(std::string line) {
        // Pads a short line with blanks, so a 67-character line yields an empty 68-73 field and no
        // substr starts beyond the end.
        line.resize(73, ' ');
        const auto at = [&line](std::size_t from, std::size_t width) {
            // Positions count from 1, as in the file's layout, hence the minus one.
            return rt::clip(line.substr(from - 1, width));
        };
        short_entity = at(1, 2);
        long_entity = at(68, 6);
        // The long code wins when it is there. A line that gives both still gets a value here, but
        // line_check refuses it before EMP_SS is looked up.
        EMP_SS = long_entity.empty() ? short_entity : long_entity;
        SUCURSAL = at(3, 12);
        SERVICIO = at(15, 2);
        DOCTO_IDENT = at(17, 12);
        COD_NOVEDAD = at(29, 3);
        F_INI = at(32, 8);
        F_FIN = at(40, 8);
        SAL_BAS = at(48, 10);
        VALOR = at(58, 10);
    }
};

// DDMMYYYY, the non-digits of each part ignored.
rt::Date nep_date(const std::string& text) {
    // "20012027" gives day 20, month 1, year 2027. The parts are cut by position before the other
    // characters are dropped, so "20/01/27" takes its month from "/0", reads 0 and is no date.
    std::string t = text;
    t.resize(8, ' ');
    const auto part = [&t](std::size_t from, std::size_t width) {
        std::string digits;
        for (char ch : t.substr(from, width))
            if (ch >= '0' && ch <= '9') digits += ch;
        // A part without digits becomes 0, which the range test below turns into an empty date;
        // stol would throw on an empty string.
        return digits.empty() ? 0L : static_cast<long>(std::stol(digits));
    };
    const long day = part(0, 2), month = part(2, 2), year = part(4, 4);
    // The month's range is tested before days_in_month is called with it. The empty date returned
    // here tests false, which is how the callers recognise it.
    if (day < 1 || month < 1 || month > 12 || year < 1 || day > rt::days_in_month(month, year))
        return {};
    return rt::make_date(month, day, year);
}

// The values follow the pass number of import_novelties, which casts one to the other, and the
// order of its array of codes. Reordering them would apply one kind's changes to another kind's
// lines.
enum class NoveltyImportKind { Retirement, Entry, Permanent, Other };

// The line's salary and value, ten characters each: pesos as every amount is read (blank
// is none); the reason one is not, or "".
const rt::AmountRule kLineAmount{2, true, 1e10};
std::string amounts_check(const NepRecord& n) {
    for (const auto& [name, text] : {std::pair{"el salario", &n.SAL_BAS}, {"el valor", &n.VALOR}}) {
        // Only the refusal matters here; line_amount reads the text again under the same rule when
        // the line is written.
        double ignored = 0;
        std::string why;
        if (!text->empty() && !rt::read_amount(*text, kLineAmount, ignored, why))
            return std::string(name) + ": " + why;
    }
    return {};
}

// The amount of a field the line check took: 0 when blank.
double line_amount(const std::string& text) {
    double v = 0;
    std::string why;
    // Since write_line runs only after amounts_check has passed, a 0 from here means a blank field
    // or a written zero, not an amount that could not be read.
    return !text.empty() && rt::read_amount(text, kLineAmount, v, why) ? v : 0;
}

// The reason a line is not taken ("" when every register it names is there).
std::string line_check(const NepRecord& n) {
    if (!n.short_entity.empty() && !n.long_entity.empty())
        return "la línea da dos entidades, \"" + n.short_entity + "\" (posiciones 1-2) y \"" +
               n.long_entity + "\" (posiciones 68-73): deje en blanco las posiciones 1-2";
    if (std::string why = amounts_check(n); !why.empty()) return why;
    // Each lookup clears the buffer and then sets the key, so nothing of the previous line's row
    // stays in it. Entity, branch and service are looked up one by one before their combination in
    // ESV, so the message names the exact piece that is missing.
    ESS.clear();
    ESS.EMP_SS = n.EMP_SS;
    if (!ESS.get(ESS.ESSLLAVE)) return "la entidad \"" + n.EMP_SS + "\" no existe";
    SUC.clear();
    SUC.SUCURSAL = n.SUCURSAL;
    if (!SUC.get(SUC.SUCLLAVE)) return "la sucursal \"" + n.SUCURSAL + "\" no existe";
    SER.clear();
    SER.SERVICIO = n.SERVICIO;
    if (!SER.get(SER.SERLLAVE)) return "el servicio \"" + n.SERVICIO + "\" no existe";
    ESV.clear();
    ESV.EMP_SS = n.EMP_SS;
    ESV.SUCURSAL = n.SUCURSAL;
    ESV.SERVICIO = n.SERVICIO;
    if (!ESV.get(ESV.ESVLLAVE))
        return "la entidad " + n.EMP_SS + " no tiene la sucursal " + n.SUCURSAL +
               " con el servicio " + n.SERVICIO;
    SNV.clear();
    SNV.COD_NOVEDAD = n.COD_NOVEDAD;
    if (!SNV.get(SNV.SNVLLAVE)) return "la novedad \"" + n.COD_NOVEDAD + "\" no existe";
    // The code exists by now; this asks whether it may be used on the line's service.
    NPS.clear();
    NPS.SERVICIO = n.SERVICIO;
    NPS.COD_NOVEDAD = n.COD_NOVEDAD;
    if (!NPS.get(NPS.NPSLLAVE))
        return "la novedad " + n.COD_NOVEDAD + " no está permitida para el servicio " + n.SERVICIO;
    // The affiliation found here stays in ESE's buffer: write_line changes it and puts it back
    // without reading it again.
    ESE.clear();
    ESE.SERVICIO = n.SERVICIO;
    ESE.DOCTO_IDENT = n.DOCTO_IDENT;
    if (!ESE.get(ESE.ESELLAVE))
        return "el documento " + n.DOCTO_IDENT + " no tiene afiliación al servicio " + n.SERVICIO;
    // Looked up by document, because the line carries no employee code; write_line takes EMPLEADO
    // from this row.
    EMP.clear();
    EMP.DOCTO_IDENT = n.DOCTO_IDENT;
    if (!EMP.get(EMP.EMPLLAVE7)) return "no hay empleado con el documento " + n.DOCTO_IDENT;
    return {};
}

// The affiliation changed by the line's kind and its novelty added (ESE and EMP hold the
// line's rows).
bool write_line(const NepRecord& n, NoveltyImportKind kind, rt::Date start) {
    const double salary = line_amount(n.SAL_BAS);
    double value = std::trunc(line_amount(n.VALOR));
    // The salary the novelty will carry: the affiliation's own, unless the line is an entry. It is
    // read before the switch below can change the affiliation.
    double reported = ESE.SAL_REP;
    switch (kind) {
        case NoveltyImportKind::Retirement:
            // A retirement changes only the state; the salaries and the effective date stay as
            // they were.
            ESE.ESTADO = "R";
            break;
        case NoveltyImportKind::Entry:
            ESE.F_VIGENCIA = start;
            // An entry has no earlier salary to keep, so the current and the previous one both
            // start from the line, and the novelty carries it too.
            ESE.SAL_REP = salary;
            ESE.SAL_ANT = salary;
            reported = salary;
            break;
        case NoveltyImportKind::Permanent:
            // The salary before the change goes with the novelty, the new one in its value.
            reported = ESE.SAL_REP;
            // The old salary must be saved before the next line overwrites it. With 1000 in the
            // affiliation and 1200 in the line, SAL_ANT becomes 1000 and SAL_REP 1200, while the
            // novelty gets SALARIO 1000 and VALOR 1200; the line's own VALOR is not used.
            ESE.SAL_ANT = ESE.SAL_REP;
            ESE.SAL_REP = salary;
            ESE.F_VIGENCIA = start;
            ESE.ESTADO = "";
            value = std::trunc(ESE.SAL_REP);
            break;
        case NoveltyImportKind::Other:
            break;
    }
    // The other kinds leave the affiliation untouched. When the put fails the novelty is not
    // added, and the false result reaches the transaction around this call.
    if (kind != NoveltyImportKind::Other && !ESE.put()) return false;
    NVS.clear();
    NVS.ANO = GLO.ANO.clip();
    NVS.MES = GLO.MES.clip();
    NVS.EMP_SS = n.EMP_SS;
    NVS.SUCURSAL = n.SUCURSAL;
    NVS.SERVICIO = n.SERVICIO;
    NVS.DOCTO_IDENT = n.DOCTO_IDENT;
    NVS.COD_NOVEDAD = n.COD_NOVEDAD;
    NVS.F_INI = start;
    const rt::Date end = nep_date(n.F_FIN);
    // Both ends count: from the 20th to the 24th is 5 days. A blank or unreadable end date gives 0
    // and the line is still taken. A longer span is cut to 30, so a full 31-day month counts as
    // 30.
    long days = (end && start) ? static_cast<long>(end - start) + 1 : 0;
    if (days > 30) days = 30;
    NVS.DIAS = static_cast<std::int32_t>(days);
    NVS.VALOR = value;
    NVS.EMPLEADO = EMP.EMPLEADO.str();
    NVS.SALARIO = reported;
    NVS.CODIGO_CT = ESE.CODIGO_CT.str();
    contributions::take_employee_fields();
    NVS.USUARIO = WEP.USUARIO.str();
    NVS.SAL_FIJO = ESE.SAL_FIJO;
    // CAT is neither opened nor read by this import: the caller must already have the calendar's
    // row in its buffer.
    NVS.TIPO_PLANILLA = CAT.TIPO_PLANILLA.clip();
    NVS.CNSCAT = CAT.CNSCAT;
    return NVS.add();
}

// Filled only by the window; a direct call of import_novelties returns its result without touching
// this one.
NoveltyImport kept_novelty_import;
const rt::KeptPerRun kept_import(kept_novelty_import);

}  // namespace

NoveltyImport import_novelties(const std::string& path) {
    NoveltyImport r;
    // Tested before a table or the file is opened, so a user without the right gets the message
    // and ran stays false.
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kNoveltyImportKey)) {
        r.message = "El usuario " + WEP.USUARIO.clip() + " no tiene derecho a " +
                    kNoveltyImportKey +
                    data::roles_note(WEP.APLICACION.clip(), {kNoveltyImportKey});
        rt::count_failure();
        return r;
    }
    rt::OpenedHere emp(EMP), pss(PSS), ese(ESE), nvs(NVS), ess(ESS), suc(SUC), esv(ESV), ser(SER),
        snv(SNV), nps(NPS);
    PSS.clear();
    if (!PSS.send_sql(" SELECT * FROM PSS ") || !PSS.next()) {
        r.message = "Diligencie parámetros de Autoliquidación";
        return r;
    }
    // Same order as NoveltyImportKind, because the pass number indexes both.
    const std::string codes[3] = {PSS.NOVED_RET.clip(), PSS.NOVED_ING.clip(), PSS.NOVED_VSP.clip()};
    // All three must be filled: an empty code would match the lines whose code is blank and treat
    // them as that kind.
    if (codes[0].empty() || codes[1].empty() || codes[2].empty()) {
        r.message = "Diligencie novedades en Parametros ";
        return r;
    }
    // The file object belongs to the thread and outlives this call, so it is closed before it
    // takes another name.
    rt::TextFile& file = rt::thread_text_file(NEP);
    file.close();
    file.set_name(path);
    if (!file.open(rt::TextFile::Access::Read)) {
        r.message = "Archivo " + path + " No encontrado";
        return r;
    }
    // From here on the file counts as read, even when every line is then refused.
    r.ran = true;
    const long long per_line = file.size() / 60;
    for (int pass = 0; pass < 4; ++pass) {
        const NoveltyImportKind kind = static_cast<NoveltyImportKind>(pass);
        file.rewind();
        long counter = 0;
        std::string line;
        while (file.next(line)) {
            // Starts again in each pass, so "línea N" is the line's place in the file, whichever
            // pass refuses it.
            ++counter;
            // Counted in the first pass only; the other three read the same lines again.
            if (pass == 0) ++r.lines;
            GLO.TREG = per_line > 0 ? static_cast<std::int32_t>(counter * 100 / per_line) : 0;
            if (rt::Window* w = rt::current_window()) w->Display();
            const NepRecord n(line);
            // The last pass takes whatever matches none of the three codes, blank or unknown codes
            // included, so that line_check can refuse those with a reason.
            const bool taken = pass < 3 ? n.COD_NOVEDAD == codes[pass]
                                        : n.COD_NOVEDAD != codes[0] && n.COD_NOVEDAD != codes[1] &&
                                              n.COD_NOVEDAD != codes[2];
            if (!taken) continue;
            const std::string where = "línea " + std::to_string(counter) + ": ";
            // A refused line does not stop the import. It is listed but counted neither as
            // accepted nor as failed.
            if (std::string why = line_check(n); !why.empty()) {
                r.refused.push_back(where + why);
                continue;
            }
            const rt::Date start = nep_date(n.F_INI);
            if (!start) {
                r.refused.push_back(where + "la fecha de inicio \"" + n.F_INI +
                                    "\" no es una fecha DDMMAAAA");
                continue;
            }
            // One transaction per line: its affiliation and novelty, or neither.
            const bool ok = rt::in_transaction([&] { return write_line(n, kind, start); });
            if (ok) {
                ++r.accepted;
            } else {
                // Unlike a line stopped by the checks, this one is both counted as failed and
                // listed, and it goes to the trace as well.
                ++r.failed;
                const std::string said = rt::clip(rt::error_text() + " " + rt::driver_message());
                r.refused.push_back(where + "no se pudo escribir (" + said + ")");
                rt::append_trace_line(" IMPNOVEDAD " + where + said);
                rt::count_failure();
            }
        }
    }
    file.close();
    GLO.TREG = 0;
    r.message = "Termino de Importar ";
    if (r.failed > 0) r.message += "(" + std::to_string(r.failed) + " líneas fallaron)";
    return r;
}

bool choose_import_file(std::string& path) {
    const rt::FileDialog dialog{
        "Buscar Archivo", false, true, {{"All Files", "*.*"}, {"Archivo Texto", "*.txt"}}};
    const std::optional<std::string> chosen = rt::driver().file_dialog(dialog);
    if (!chosen) return false;
    path = *chosen;
    return true;
}

const NoveltyImport& last_novelty_import() {
    return kept_novelty_import;
}

namespace {

struct NoveltyImportImportWindow : rt::Window {
    weplo::Frame frame;
    std::string path;         // the whole path
    rt::String<25> NOMB_ARH;  // what the window shows of it
    NoveltyImportImportWindow()
        : rt::Window(kNoveltyImportKey, "Importación de Novedades Permanentes") {
        add(rt::ControlKind::Prompt, "?Prompt1", "Nombre del Archivo:");
        auto& name = add(rt::ControlKind::Entry, "?GLO:NOMB_ARH");
        // Bound to the whole path, so a name longer than the 25 characters of NOMB_ARH reaches the
        // import uncut.
        name.var = rt::bind_var(path);
        add(rt::ControlKind::Button, "?LookupFile", "...");
        add(rt::ControlKind::Button, "?Importar", "Importar");
        add(rt::ControlKind::Button, "?Salir", "Salir");
        add(rt::ControlKind::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
    }
    bool Init() override {
        if (!frame.open(*this, "QIRNA", kNoveltyImportKey, {"?Importar", "?Salir"})) return false;
        // The import makes the same check; made here too, it tells the user before a file is
        // chosen.
        if (!PSS.send_sql(" SELECT * FROM PSS ") || !PSS.next()) {
            rt::notice("Diligencie parámetros de Autoliquidación", "", rt::Icon::Question);
            return false;
        }
        return true;
    }
    void TakeAccepted(rt::Control& c) override {
        Update();
        if (c.name == "?GLO:NOMB_ARH") {
            NOMB_ARH = path.substr(0, 25);
        } else if (c.name == "?LookupFile") {
            if (choose_import_file(path)) NOMB_ARH = path.substr(0, 25);
            Display();
        } else if (c.name == "?Importar") {
            kept_novelty_import = import_novelties(path);
            rt::notice(kept_novelty_import.message, kept_novelty_import.ran ? "Revise" : "",
                       rt::Icon::Question);
            Display();
        } else if (c.name == "?Salir") {
            close(rt::kRequestCancelled);
        }
    }
};

}  // namespace

void IMPNVS() {
    // Cleared on opening, so a window closed without importing does not leave the result of an
    // earlier one to be read.
    kept_novelty_import = {};
    rt::OpenedHere emp(EMP), pss(PSS);
    NoveltyImportImportWindow w;
    w.Run();
}

}  // namespace BENO2

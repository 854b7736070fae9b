// The payments and deductions windows of a written PILA file: the totals lines of one type
// listed once at opening, edited in memory, and written back into the file's matching
// lines, only their payment fields replaced.
#include "integrated/flatfile/pg_dedmua.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/tables/ess.h"
#include "integrated/flatfile.h"
#include "integrated/tosk4.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/fixed_numbers.h"
#include "runtime/table.h"
#include "runtime/textfile.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"

namespace TOSK4 {

namespace {

constexpr const char* kHealthKey = "Tosk4::Pg_DedMUA";
constexpr const char* kRiskKey = "Tosk4::Pg_DedMUARP";

// Each window's own declaration of the file, built per thread on its first use.
const rt::TextFileDeclaration PLA_SALUD{512, rt::Clip::On};
const rt::TextFileDeclaration PLA_RIESGOS{512, rt::Clip::On};

// The line type: characters 1-2 as a number, a blank pair 0.
long line_type(const std::string& line) {
    // "04" gives 4 and "05" gives 5, the two values type() can return, so the loops in
    // CARGAR_LISTA and ACTUALIZAR compare the result with it directly.
    return rt::to_long(rt::sub(line, 1, 2));
}

// Ten digits with leading zeros; the entries keep the values within 0 and 2^31-1, and an
// authorisation number has at most ten digits.
std::string ten_digits(long long v) {
    // 1500 becomes "0000001500". A negative value is written as zero because the field has no
    // place for a sign, and a double holds a ten-digit whole number exactly.
    return rt::last_digits(static_cast<double>(v < 0 ? 0 : v), 10);
}

// An authorisation as the file holds it: leading blanks removed, left-justified.
std::string justified(const rt::TextStorage& text, std::size_t width) {
    return rt::fit_fixed(rt::left(text.str()), width);
}

// `text` in place of the characters from `start` (1-based) of `line`.
void put(std::string& line, long start, const std::string& text) {
    // Field positions count characters while std::string counts bytes, so both ends are converted.
    // With one two-byte letter such as "Ñ" earlier in the line, character 41 starts at byte offset
    // 41 rather than 40.
    const std::size_t from = rt::byte_offset(line, static_cast<std::size_t>(start - 1));
    // The end is measured on the old line over as many characters as `text` has. The byte length
    // may change in the replacement, but the character count does not, so the fields after it keep
    // their positions.
    const std::size_t to =
        rt::byte_offset(line, static_cast<std::size_t>(start - 1) + rt::char_count(text));
    line.replace(from, to - from, text);
}

std::string amount_cell(std::int32_t v) {
    return rt::format_number(static_cast<double>(v), "@n-14");
}

// Names the entries whose amounts TakeAccepted must range-check before they are stored. The
// comparison uppercases `name`, so the names listed here have to be in capitals. Both windows
// share the list: TOTALIGE belongs to the health window and TOTALARP to the risk window.
bool value_control(const std::string& name) {
    for (const char* n : {"?LOC:TOTALIGE", "?LOC:TOTALARP", "?LOC:TOTALLMA", "?LOC:VLR_OTROS_S",
                          "?LOC:SALDOCOT", "?LOC:SALDOUPC"}) {
        if (rt::upper(name) == n) return true;
    }
    return false;
}

}  // namespace

// Builds the controls for one of the two variants. The base is constructed before RISK, which is
// why its arguments test the parameter and the body tests the member. A control name used here
// also appears in Init's security list, in value_control or in TakeAccepted, so a renamed control
// must be changed there too.
PgDedmua::PgDedmua(bool risk)
    : rt::Window(risk ? kRiskKey : kHealthKey,
                 risk ? "Pagos y deducciones de la autoliquidación (Riesgos)"
                      : "Pagos y deducciones de la autoliquidación (Salud)"),
      RISK(risk) {
    using K = rt::ControlKind;
    auto& year = add(K::Display, "?GLO:ANO_A", "Periodo:");
    year.var = rt::bind_var(VAR.ANO_A);
    auto& month = add(K::Display, "?GLO:MES_M");
    month.var = rt::bind_var(VAR.MES_M);
    // The field beside "Archivo Generado :" shows the file the window edits, by its name.
    auto& file = add(K::Display, "?GLO:SHELLEXFILENAME", "Archivo Generado:");
    // Bound while still empty; Init fills it once the path is known.
    file.var = rt::bind_var(FILE_NAME);
    auto& list = add(K::List, "?List");
    if (RISK) {
        list.list.columns = {"Línea",
                             "Código Asignado",
                             "Razón Social",
                             "Incapacidades: Número Autorización",
                             "Incapacidades: Valor",
                             "Pagos a otros Subsistemas",
                             "Saldo a Favor del Empleado: Número Autorización",
                             "Saldo a Favor del Empleado: Valor"};
    } else {
        list.list.columns = {"Línea",
                             "Código Asignado",
                             "Razón Social",
                             "Incapacidades: Número Autorización",
                             "Incapacidades: Valor",
                             "Licencias de Maternidad: Número Autorización",
                             "Licencias de Maternidad: Valor",
                             "Saldo a Favor del Empleado: Número Autorización",
                             "Saldo a Favor del Empleado: Cotizaciones",
                             "Saldo a Favor del Empleado: UPC Adicional"};
    }
    list.list.count = [this] { return static_cast<std::size_t>(QARC.records()); };
    list.list.row = [this](std::size_t i) {
        // The cells must follow the order of the column titles above: five shared ones, then three
        // more for risk (eight in all) or five more for health (ten in all).
        const PaymentsEntry& e = QARC.entry(static_cast<long>(i));
        std::vector<std::string> cells = {rt::format_number(e.LINEA, "@n5"), e.COD.clip(),
                                          e.RAZON_SOCIAL.clip(), e.AUTORIZACION.str(),
                                          amount_cell(e.TOTALIGE)};
        if (RISK) {
            cells.insert(cells.end(), {amount_cell(e.VALOR_OTROS_SUB), e.AUTORIZACIONSFE.str(),
                                       amount_cell(e.SALDOCOT)});
        } else {
            cells.insert(cells.end(),
                         {e.AUTORIZACIONLMA.str(), amount_cell(e.TOTALLMA), e.AUTORIZACIONSFE.str(),
                          amount_cell(e.SALDOCOT), amount_cell(e.SALDOUPC)});
        }
        return cells;
    };
    list.list.fetch = [this](std::size_t i) { QARC.get(static_cast<long>(i)); };

    // Adds one edit field tied to a member variable and hung under the prompt that heads its
    // group, so the group's prompt is added before its entries.
    const auto entry = [this](const char* name, const char* prompt, const char* picture,
                              rt::Binding var, const char* group) {
        auto& c = add(K::Entry, name, prompt);
        c.picture = picture;
        c.var = std::move(var);
        c.parent = group;
    };
    add(K::Prompt, "?GroupIncapacidades", "Incapacidades");
    entry("?Loc:autorizacion", "Nro. Autorización :", "@s15", rt::bind_var(AUTORIZACION),
          "?GroupIncapacidades");
    // Both windows edit the same TOTALIGE member; just the control's name differs.
    entry(RISK ? "?loc:totalARP" : "?loc:totalIGE", "Valor :", "@n12", rt::bind_var(TOTALIGE),
          "?GroupIncapacidades");
    if (RISK) {
        add(K::Prompt, "?GroupOtros", "Pagos a otros Subsistemas");
        entry("?loc:Vlr_Otros_S", "Valor :", "@n-14", rt::bind_var(VLR_OTROS_S), "?GroupOtros");
    } else {
        add(K::Prompt, "?GroupLicencias", "Licencias de Maternidad");
        entry("?Loc:autorizacionLMA", "Nro. Autorización :", "@s15", rt::bind_var(AUTORIZACIONLMA),
              "?GroupLicencias");
        entry("?loc:totalLMA", "Valor :", "@n-14", rt::bind_var(TOTALLMA), "?GroupLicencias");
    }
    add(K::Prompt, "?GroupSaldo", "Saldo a favor del Empleador");
    // Ten characters instead of the fifteen of the other authorisations, because the file keeps
    // this one in a ten-digit numeric field.
    entry(RISK ? "?Loc:autorizacionSFA" : "?Loc:autorizacionSFE", "Nro. Autorización :", "@s10",
          rt::bind_var(AUTORIZACIONSFE), "?GroupSaldo");
    entry("?loc:SALDOCOT", "Valor Cotizaciones :", "@n-14", rt::bind_var(SALDOCOT), "?GroupSaldo");
    if (!RISK) {
        entry("?loc:SALDOUPC", "Valor UPC Adicional :", "@n-14", rt::bind_var(SALDOUPC),
              "?GroupSaldo");
    }
    add(K::Button, "?BtnGuardar", "Guardar");
    add(K::Button, "?Btnactualizar", "Actualizar Medio Magnético");
    add(K::Button, "?CancelButton", "&Salir");
}

bool PgDedmua::Init() {
    // The controls put under security, by the names the constructor gave them for the same value
    // of RISK.
    const std::vector<std::string> secured =
        RISK ? std::vector<std::string>{"?Loc:autorizacion",    "?loc:totalARP", "?loc:Vlr_Otros_S",
                                        "?Loc:autorizacionSFA", "?loc:SALDOCOT", "?BtnGuardar",
                                        "?Btnactualizar",       "?CancelButton"}
             : std::vector<std::string>{
                   "?Loc:autorizacion",    "?loc:totalIGE", "?Loc:autorizacionLMA", "?loc:totalLMA",
                   "?Loc:autorizacionSFE", "?loc:SALDOCOT", "?loc:SALDOUPC",        "?BtnGuardar",
                   "?Btnactualizar",       "?CancelButton"};
    // The rights and the controls' security first; then the file, whose absence keeps the
    // window closed.
    if (!frame.open(*this, "TOSK4", key(), secured)) return false;
    {
        // The module's file name, as the export window left it.
        rt::UiLockHolder held;
        // The shared name is copied while the lock is held. The lock ends with this block, so the
        // path and file checks below run without it.
        FILE = VAR.ARHC.clip();
    }
    {
        // Where the export window wrote it for the person.
        FILE = rt::person_file(FILE);
    }
    FILE_NAME = std::filesystem::path(FILE).filename().string();
    rt::TextFile& pla = rt::thread_text_file(RISK ? PLA_RIESGOS : PLA_SALUD);
    // The text file object belongs to the thread, not to this window, so CARGAR_LISTA and
    // ACTUALIZAR set the name again before they open it.
    pla.set_name(FILE);
    if (FILE.empty() || !pla.exists()) {
        rt::notice("Archivo No Suministrado  o inexistente", "Revise!!", rt::Icon::Question);
        return false;
    }
    CARGAR_LISTA();
    return true;
}

// Fills the queue in one pass over the file, and is called by Init once the file is known to
// exist. If the open fails, the list stays empty and LOADED stays false.
void PgDedmua::CARGAR_LISTA() {
    QARC.free();
    rt::TextFile& pla = rt::thread_text_file(RISK ? PLA_RIESGOS : PLA_SALUD);
    pla.set_name(FILE);
    LOADED = false;
    if (!pla.open(rt::TextFile::Access::ReadWrite)) {
        rt::stop("Error de apertura " + rt::error_text() + " " + rt::driver_message());
        return;
    }
    LOADED = true;
    rt::OpenedHere ess(ESS);
    std::string line;
    while (pla.next(line)) {
        const long t = line_type(line);
        // Relies on the lines being in ascending order of type. The health window skips types
        // below 4, lists the 4s and stops at the first 5; a line with a blank type counts as 0 and
        // is skipped.
        if (t < type()) continue;
        if (t > type()) break;
        // A fresh entry for each line, so a company name found for the previous code cannot remain
        // when this code has none.
        QARC.buffer = PaymentsEntry{};
        PaymentsEntry& e = QARC.buffer;
        e.LINEA = static_cast<std::int32_t>(rt::to_long(rt::sub(line, 3, 5)));
        e.COD = rt::sub(line, 8, 6);
        // These positions must agree with the ones rebuilt() writes. Risk: authorisation 41-55,
        // amounts 56-65 and 66-75, balance 110-119 and 120-129. Health: 51-65, 66-75, 76-90,
        // 91-100, then 155-164, 165-174 and 175-184.
        if (RISK) {
            e.AUTORIZACION = rt::sub(line, 41, 15);
            e.TOTALIGE = static_cast<std::int32_t>(rt::to_long(rt::sub(line, 56, 10)));
            e.VALOR_OTROS_SUB = static_cast<std::int32_t>(rt::to_long(rt::sub(line, 66, 10)));
            e.AUTORIZACIONSFE = rt::sub(line, 110, 10);
            e.SALDOCOT = static_cast<std::int32_t>(rt::to_long(rt::sub(line, 120, 10)));
        } else {
            e.AUTORIZACION = rt::sub(line, 51, 15);
            e.TOTALIGE = static_cast<std::int32_t>(rt::to_long(rt::sub(line, 66, 10)));
            e.AUTORIZACIONLMA = rt::sub(line, 76, 15);
            e.TOTALLMA = static_cast<std::int32_t>(rt::to_long(rt::sub(line, 91, 10)));
            e.AUTORIZACIONSFE = rt::sub(line, 155, 10);
            e.SALDOCOT = static_cast<std::int32_t>(rt::to_long(rt::sub(line, 165, 10)));
            e.SALDOUPC = static_cast<std::int32_t>(rt::to_long(rt::sub(line, 175, 10)));
        }
        // The administrator's name; blank when no entity has the code.
        if (ESS.send_sql(" SELECT * FROM ESS  WHERE CODIGO = " + FNSQLFMT(e.COD.clip())) &&
            ESS.next()) {
            // The first matching row gives the name, cut to the 30 characters the entry holds; the
            // loop after it reads the remaining rows without using them.
            e.RAZON_SOCIAL = std::string(rt::first_chars(ESS.DESCRIPCION.clip(), 30));
            while (ESS.next()) {
            }
        }
        QARC.add();
    }
    // The loop also ends at the end of the file, which is reported as kNoRecordAvailable and is
    // normal. Another error is shown, and the rows read before it stay in the list.
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) {
        rt::stop("Error de lectura de " + FILE + ": " + rt::error_text() + " " +
                 rt::driver_message());
    }
    pla.close();
    // The edit fields start blank, since no row has been copied into them yet.
    AUTORIZACION = "";
    AUTORIZACIONLMA = "";
    AUTORIZACIONSFE = "";
    TOTALIGE = TOTALLMA = SALDOCOT = SALDOUPC = VLR_OTROS_S = 0;
}

// Loads the highlighted row into the queue's buffer and copies it out, replacing edits that were
// not saved with GUARDAR. A selection of 0 means no row. The fields the other window uses are
// copied as well, but stay blank or zero because CARGAR_LISTA does not fill them.
void PgDedmua::FILA_A_CAMPOS() {
    rt::Control* list = control("?List");
    if (!list || list->selected == 0 || !QARC.get(static_cast<long>(list->selected))) return;
    const PaymentsEntry& e = QARC.buffer;
    AUTORIZACION = e.AUTORIZACION.str();
    TOTALIGE = e.TOTALIGE;
    AUTORIZACIONLMA = e.AUTORIZACIONLMA.str();
    TOTALLMA = e.TOTALLMA;
    AUTORIZACIONSFE = e.AUTORIZACIONSFE.str();
    SALDOCOT = e.SALDOCOT;
    SALDOUPC = e.SALDOUPC;
    VLR_OTROS_S = e.VALOR_OTROS_SUB;
    Display();
}

// Changes the row in memory; the file waits for ACTUALIZAR. The row is fetched first so that
// LINEA, COD and RAZON_SOCIAL, which are not edited, survive when put() stores the whole buffer.
// TakeAccepted calls Update beforehand so the members hold what is on the screen.
void PgDedmua::GUARDAR() {
    rt::Control* list = control("?List");
    if (!list || list->selected == 0 || !QARC.get(static_cast<long>(list->selected))) return;
    PaymentsEntry& e = QARC.buffer;
    e.AUTORIZACION = AUTORIZACION.str();
    e.TOTALIGE = TOTALIGE;
    e.AUTORIZACIONSFE = AUTORIZACIONSFE.str();
    e.SALDOCOT = SALDOCOT;
    if (RISK) {
        e.VALOR_OTROS_SUB = VLR_OTROS_S;
    } else {
        e.AUTORIZACIONLMA = AUTORIZACIONLMA.str();
        e.TOTALLMA = TOTALLMA;
        e.SALDOUPC = SALDOUPC;
    }
    QARC.put();
    Display();
}

std::string PgDedmua::rebuilt(const std::string& line, const PaymentsEntry& row) const {
    std::string r = line;
    // Makes sure the positions written below exist. ACTUALIZAR refuses shorter lines before it
    // calls this.
    if (rt::char_count(r) < width()) r = rt::fit_fixed(r, width());
    // The balance authorisation is written as a number, unlike the other authorisations, which are
    // left-justified text: "123" becomes "0000000123" and a blank one ten zeros.
    const std::string balance = ten_digits(rt::to_long(row.AUTORIZACIONSFE.str()));
    if (RISK) {
        put(r, 41, justified(row.AUTORIZACION, 15));
        put(r, 56, ten_digits(row.TOTALIGE));
        put(r, 66, ten_digits(row.VALOR_OTROS_SUB));
        put(r, 110, balance);
        put(r, 120, ten_digits(row.SALDOCOT));
    } else {
        put(r, 51, justified(row.AUTORIZACION, 15));
        put(r, 66, ten_digits(row.TOTALIGE));
        put(r, 76, justified(row.AUTORIZACIONLMA, 15));
        put(r, 91, ten_digits(row.TOTALLMA));
        put(r, 155, balance);
        put(r, 165, ten_digits(row.SALDOCOT));
        put(r, 175, ten_digits(row.SALDOUPC));
    }
    return r;
}

void PgDedmua::ACTUALIZAR() {
    // Results are reset before the open, so after a failed open REWRITE_OPENED tells "nothing was
    // tried" apart from "no failures".
    REWRITE_OPENED = false;
    WRITTEN.clear();
    WRITE_FAILURES = 0;
    rt::TextFile& pla = rt::thread_text_file(RISK ? PLA_RIESGOS : PLA_SALUD);
    pla.set_name(FILE);
    if (!pla.open(rt::TextFile::Access::ReadWrite)) {
        rt::stop("Error de apertura " + rt::error_text() + " " + rt::driver_message());
        return;
    }
    REWRITE_OPENED = true;
    std::string line;
    long place = 0;
    // Counts and reports one line that could not be written. It captures by reference, so `place`
    // is the line being handled when it is called.
    const auto failed = [&](const std::string& why) {
        ++WRITE_FAILURES;
        rt::stop("No se pudo escribir la línea " + std::to_string(place) + " de " + FILE + ": " +
                 why);
    };
    while (pla.next(line)) {
        // Counted before the type test, so the place is that of the line in the whole file and not
        // among the totals lines.
        ++place;
        const long t = line_type(line);
        if (t < type()) continue;
        if (t > type()) break;
        const auto number = static_cast<std::int32_t>(rt::to_long(rt::sub(line, 3, 5)));
        const std::string code = rt::sub(line, 8, 6);
        // Rows are matched by sequence and administrator code, not by their position in the list.
        // A match leaves the row in QARC.buffer, which rebuilt() receives below; a line without a
        // row is left as it is.
        if (!QARC.get_first([&](const PaymentsEntry& e) {
                return e.LINEA == number && rt::equal_text(e.COD.clip(), rt::clip(code));
            })) {
            continue;
        }
        // A risk line of 150 characters, against a width of 155, is reported and counted, and
        // stays unchanged in the file.
        if (rt::char_count(line) < width()) {
            // Its fields would not all fit back into the line.
            failed("tiene " + std::to_string(rt::char_count(line)) + " caracteres, menos que los " +
                   std::to_string(width()) + " de su registro");
            continue;
        }
        const std::string text = rt::clip(rebuilt(line, QARC.buffer));
        // A failed write is counted and the loop goes on, so the later lines are still tried.
        if (!pla.rewrite(text)) {
            failed(rt::error_text() + " " + rt::driver_message());
            continue;
        }
        WRITTEN.push_back({place, text});
    }
    // A read error adds one to the failures however many lines were left, which is enough to keep
    // the success notice below from appearing.
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) {
        // The lines after a read error were never reached.
        ++WRITE_FAILURES;
        rt::stop("Error de lectura de " + FILE + " después de la línea " + std::to_string(place) +
                 ": " + rt::error_text() + " " + rt::driver_message());
    }
    pla.close();
    if (WRITE_FAILURES == 0) {
        rt::notice("Proceso Terminado", "Fin del Proceso");
    } else {
        rt::notice("Proceso Terminado con errores: el archivo no quedó actualizado (" +
                       std::to_string(WRITE_FAILURES) + " líneas sin escribir)",
                   "Fin del Proceso", rt::Icon::Exclamation);
    }
}

void PgDedmua::TakeAccepted(rt::Control& c) {
    const std::string name = rt::upper(c.name);
    if (value_control(name)) {
        // The file's ten-digit fields hold no sign, and the amounts are 32-bit.
        const double v = rt::to_number(rt::value_of_screen(c.screen, c.picture));
        // Tested as a double, before Update stores the amount in 32 bits: 2147483647 is accepted,
        // 2147483648 and -1 are refused.
        if (c.typed && (v < 0 || v > std::numeric_limits<std::int32_t>::max())) {
            rt::notice(v < 0 ? "El valor no puede ser negativo: " + rt::trim(c.screen)
                             : "El valor no cabe en el campo: " + rt::trim(c.screen),
                       "Revise!!", rt::Icon::Exclamation);
            // The refused text is dropped and the control shown again from its variable, which
            // still has the earlier value because Update was not reached.
            c.typed = false;
            Display();
            focus(c.name);
            return;
        }
        Update();
    } else if (name == "?LIST") {
        FILA_A_CAMPOS();
    } else if (name == "?BTNGUARDAR") {
        // Update comes first, or GUARDAR would store the members as they were before the last
        // typing.
        Update();
        GUARDAR();
    } else if (name == "?BTNACTUALIZAR") {
        // ACTUALIZAR writes the queue's rows, so values typed but not yet saved into a row with
        // "Guardar" do not reach the file.
        Update();
        ACTUALIZAR();
    } else if (name == "?CANCELBUTTON") {
        // Leaving writes nothing: only "Actualizar Medio Magnético" touches the file.
        close(rt::kRequestCancelled);
    } else {
        Update();
    }
}

void PG_DEDMUA() {
    PgDedmua w(false);
    w.Run();
}

void PG_DEDMUARP() {
    PgDedmua w(true);
    w.Run();
}

}  // namespace TOSK4

// The merge-field engine: one field of a document per call, answered by the provider of its
// table code, and the routines the providers share to write dates and amounts.
#include "common/documents/engine.h"

#include <array>
#include <string>
#include <string_view>

#include "common/documents.h"
#include "common/sql_condition.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/asig.h"
#include "data/tables/brr.h"
#include "data/tables/dts.h"
#include "data/tables/emp.h"
#include "data/tables/empc.h"
#include "data/tables/empm.h"
#include "data/tables/empp.h"
#include "data/tables/emv.h"
#include "data/tables/esr.h"
#include "data/tables/lqe.h"
#include "data/tables/mtr.h"
#include "data/tables/pais.h"
#include "data/tables/plx.h"
#include "data/tables/tet.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/report.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace documents {

namespace {

using Provider = void (MergeEngine::*)();

// The seventy table codes in the order they are tried.
struct EngineCode {
    // Must be stored upper-cased and without trailing blanks, because only the caller's CODIGO is
    // normalised before the two are compared.
    std::string_view code;
    // A pointer to member, so the provider runs on the engine of the current call and leaves its
    // answer in that engine's RESULTADO, VALOR and ENCONTRADO.
    Provider provider;
};
// The size has to equal the number of pairs. One pair too few would still compile and leave an
// entry with an empty code and a null provider, which a blank CODIGO would match and call.
constexpr std::array<EngineCode, 70> CODES = {{
    {"EMP", &MergeEngine::RELACION_EMP},   {"FEM", &MergeEngine::RELACION_FEM},
    {"HSL", &MergeEngine::RELACION_HSL},   {"OGR", &MergeEngine::RELACION_OGR},
    {"EMV", &MergeEngine::RELACION_EMV},   {"WAD", &MergeEngine::RELACION_WAD},
    {"EMPF", &MergeEngine::RELACION_EMPF}, {"ESE", &MergeEngine::RELACION_ESE},
    {"PMCC", &MergeEngine::RELACION_PMCC}, {"PMCD", &MergeEngine::RELACION_PMCD},
    {"PCPR", &MergeEngine::RELACION_PCPR}, {"MSP", &MergeEngine::RELACION_MSP},
    {"CTB", &MergeEngine::RELACION_CTB},   {"OFI", &MergeEngine::RELACION_OFI},
    {"CCO", &MergeEngine::RELACION_CCO},   {"BCO", &MergeEngine::RELACION_BCO},
    {"RSI", &MergeEngine::RELACION_RSI},   {"REL", &MergeEngine::RELACION_REL},
    {"TNM", &MergeEngine::RELACION_TNM},   {"CNM", &MergeEngine::RELACION_CNM},
    {"ARE", &MergeEngine::RELACION_ARE},   {"DPT", &MergeEngine::RELACION_DPT},
    {"CES", &MergeEngine::RELACION_CES},   {"VAC", &MergeEngine::RELACION_VAC},
    {"CIU", &MergeEngine::RELACION_CIU},   {"DEE", &MergeEngine::RELACION_DEE},
    {"RFM", &MergeEngine::RELACION_RFM},   {"CMP", &MergeEngine::RELACION_CMP},
    {"MNDC", &MergeEngine::RELACION_MNDC}, {"HIP", &MergeEngine::RELACION_HIP},
    {"SOL", &MergeEngine::RELACION_SOL},   {"DCT", &MergeEngine::RELACION_DCT},
    {"SSL", &MergeEngine::RELACION_SSL},   {"SPV", &MergeEngine::RELACION_SPV},
    {"SPE", &MergeEngine::RELACION_SPE},   {"RFP", &MergeEngine::RELACION_RFP},
    {"SPEV", &MergeEngine::RELACION_SPEV}, {"ESR", &MergeEngine::RELACION_ESR},
    {"TET", &MergeEngine::RELACION_TET},   {"ITT", &MergeEngine::RELACION_ITT},
    {"EHA", &MergeEngine::RELACION_EHA},   {"HAB", &MergeEngine::RELACION_HAB},
    {"EPRX", &MergeEngine::RELACION_EPRX}, {"EXL", &MergeEngine::RELACION_EXL},
    {"MTR", &MergeEngine::RELACION_MTR},   {"PSL", &MergeEngine::RELACION_PSL},
    {"CSL", &MergeEngine::RELACION_CSL},   {"MLQ", &MergeEngine::RELACION_MLQ},
    {"DTS", &MergeEngine::RELACION_DTS},   {"ASE", &MergeEngine::RELACION_ASE},
    {"EHC", &MergeEngine::RELACION_EHC},   {"OID", &MergeEngine::RELACION_OID},
    {"IDD", &MergeEngine::RELACION_IDD},   {"PTOM", &MergeEngine::RELACION_PTOM},
    {"CIG", &MergeEngine::RELACION_CIG},   {"INSC", &MergeEngine::RELACION_INSC},
    {"CCF", &MergeEngine::RELACION_CCF},   {"CPR", &MergeEngine::RELACION_CPR},
    {"MSPG", &MergeEngine::RELACION_MSPG}, {"MSPS", &MergeEngine::RELACION_MSPS},
    {"DCPT", &MergeEngine::RELACION_DCPT}, {"VSY", &MergeEngine::RELACION_VSY},
    {"ECNC", &MergeEngine::RELACION_ECNC}, {"EMR", &MergeEngine::RELACION_EMR},
    {"BCU", &MergeEngine::RELACION_BCU},   {"EMPH", &MergeEngine::RELACION_EMPH},
    {"EMPM", &MergeEngine::RELACION_EMPM}, {"EMPP", &MergeEngine::RELACION_EMPP},
    {"APE", &MergeEngine::RELACION_APE},   {"PTLQ", &MergeEngine::RELACION_PTLQ},
}};

// A date as the documents write it by default: "05.03.2024".
std::string default_date_text(rt::Date d) {
    return rt::format_date(d, "@D6.");
}

}  // namespace

// Picks the provider by exact code and returns its text. The two failures are told apart by where
// their message is made: an unknown table code is answered at the end of this method, an unknown
// field by the provider itself, normally through VERIFICAR_ENCONTRADO. VALOR, ENCONTRADO and
// DIAS_MAS are not reset here, so the method relies on an engine created for this one call.
std::string MergeEngine::run() {
    // The retirement reasons and the settlement headers open for the call when they were not
    // open; the twelve tables the providers read besides, through the open state of the
    // thread (a table the caller opened stays open).
    rt::OpenedHere mtr(MTR), lqe(LQE), pais(PAIS), brr(BRR), emm(EMPM), empp(EMPP), ape(APE),
        apt(APT), tet(TET), esr(ESR), emv(EMV), a_emp(A_EMP), asig(ASIG), empc(EMPC);
    // The report of the job descriptions' text, made afresh and released with the call.
    rt::Report report("CUSTRPT");
    CUSTRPT = &report;
    // Resets the member on every way out, an exception included. Being declared after the report,
    // it is destroyed first, so CUSTRPT is null before the report it pointed to goes away.
    struct Released {
        rt::Report*& report;
        ~Released() { report = nullptr; }
    } released{CUSTRPT};
    GLO.QTX.free();
    RESULTADO.clear();

    // Codes compare upper-cased with trailing blanks ignored; a leading blank is kept.
    const std::string code = rt::upper(rt::clip(CODIGO));
    for (const EngineCode& c : CODES) {
        // The whole code has to match, so "EMPF" is never taken for "EMP".
        if (c.code != code) continue;
        (this->*c.provider)();
        // The length limit is applied only here; while a provider works, RESULTADO may be longer.
        return rt::fit_at_most(rt::clip(RESULTADO), 1000);
    }
    RESULTADO = "Tipo de Relacion " + rt::clip(CODIGO) + "No encontrado en la Base de Datos";
    return rt::clip(RESULTADO);
}

// Providers call this last, after trying their fields. With ENCONTRADO still 0 the message
// replaces whatever RESULTADO held; otherwise the result is only moved to the left. The blank that
// opens the message is removed by that same step.
void MergeEngine::VERIFICAR_ENCONTRADO() {
    if (ENCONTRADO == 0) {
        RESULTADO = " A QUIEN (Tabla) " + rt::clip(CODIGO) + " " + rt::clip(CAMPO) +
                    " No encontrado en la Base de Datos " + rt::clip(OPCION);
    }
    AJUSTAR_IZQUIERDA();
}

// A result made only of blanks is left as it is, since there is no first character to move to.
void MergeEngine::AJUSTAR_IZQUIERDA() {
    const std::size_t first = RESULTADO.find_first_not_of(' ');
    if (first != std::string::npos) RESULTADO.erase(0, first);
}

// Rewrites RESULTADO from the day number in VALOR. With an option that is none of those tested,
// RESULTADO stays untouched, so the caller must already have put the default text there, as
// found_date does.
void MergeEngine::FORMATO_FECHA() {
    std::string upper = option_upper();
    // "MAS%n%": n days after the date; the option is "MAS" for the rest of the call.
    if (upper.find("MAS") != std::string::npos && OPCION.find('%') != std::string::npos) {
        // For "MAS%30%" the signs are at 3 and 6, so the two characters from position 4, "30",
        // become DIAS_MAS. Without a second sign the rest of the option is read.
        const std::size_t first = OPCION.find('%');
        const std::size_t second = OPCION.find('%', first + 1);
        DIAS_MAS = static_cast<std::int32_t>(rt::to_long(OPCION.substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1)));
        // The days must be read before this cut, which drops them from OPCION. The upper-cased
        // copy is then taken again, because the "MAS" branch below compares the whole option.
        OPCION.resize(first);
        upper = option_upper();
    }
    const rt::Date date = rt::Date::from_day_number(static_cast<std::int32_t>(rt::to_long(VALOR)));
    const auto two = [](long n) { return rt::format_number(static_cast<double>(n), "@N02"); };
    const std::string y = std::to_string(rt::year_of(date));
    // Dates need the option to be exactly "LETRAS", whereas the amount routines accept it anywhere
    // within the option.
    if (upper == "LETRAS") {
        RESULTADO = rt::clip(FECHASTR(date, "DM"));
    } else if (upper == "AAAAMMDD") {
        // Month and day in two digits: "20240305", never the ambiguous "202435".
        RESULTADO = y + two(rt::month_of(date)) + two(rt::day_of(date));
    } else if (upper == "AAAA.MM.DD" || upper == "AAAA/MM/DD" || upper == "AAAA-MM-DD") {
        // The three layouts differ only in the character after the year, so it is taken from the
        // option: "AAAA/MM/DD" gives "2024/03/05".
        const char sep = upper[4];
        RESULTADO = y + sep + two(rt::month_of(date)) + sep + two(rt::day_of(date));
    } else if (upper == "MAS") {
        // With zero or negative days both VALOR and RESULTADO keep the original date.
        if (DIAS_MAS >= 1) {
            const rt::Date later = date + DIAS_MAS;
            // VALOR moves along with the text, so the raw value and the written date stay the same
            // day.
            VALOR = std::to_string(later.day_number());
            RESULTADO = default_date_text(later);
        }
    }
}

// Works from VALOR, not from RESULTADO, so VALOR must hold a plain number on entry.
void MergeEngine::FORMATO_MONTO() {
    const double amount = rt::to_number(VALOR);
    if (option_upper().find("LETRAS") != std::string::npos) {
        RESULTADO = MONTOESC(amount, "D");
    } else {
        RESULTADO = rt::format_number(amount, "@N15.2");
    }
}

// The caller sets DTS_ESTRUCTURA and DTS_ELEMENTO first, and ENCONTRADO too, which this routine
// leaves alone; RELACION_EMPM does so for "UBICACIONDESCR".
void MergeEngine::DESCRIPCION_DTS() {
    DTS.clear();
    DTS.INDICE = rt::clip(DTS_ESTRUCTURA);
    DTS.CODIGO = rt::clip(DTS_ELEMENTO);
    // A failed read clears the buffer again, so an unknown element gives a blank description.
    if (!DTS.get(DTS.DTSLLAVE)) DTS.clear();
    RESULTADO = rt::clip(DTS.DESCRIPCION.str());
}

bool MergeEngine::field_is(std::string_view name) const {
    return rt::upper_equals(rt::clip_view(CAMPO), rt::upper(name));
}

std::string MergeEngine::option_upper() const {
    return rt::upper(rt::clip(OPCION));
}

void MergeEngine::found_text(std::string_view text) {
    ENCONTRADO = 1;
    VALOR = rt::clip(text);
    RESULTADO = VALOR;
}

// VALOR is not touched, so after this call it does not necessarily mirror the result.
void MergeEngine::found_result(std::string_view text) {
    ENCONTRADO = 1;
    RESULTADO = rt::clip(text);
}

void MergeEngine::found_number(double v) {
    ENCONTRADO = 1;
    VALOR = rt::num_text(v);
    RESULTADO = VALOR;
}

void MergeEngine::found_date(rt::Date d) {
    ENCONTRADO = 1;
    VALOR = std::to_string(d.day_number());
    // The default text goes in before FORMATO_FECHA, which replaces it only for the options it
    // knows.
    RESULTADO = default_date_text(d);
    FORMATO_FECHA();
}

void MergeEngine::found_amount(double v, std::string_view picture, std::string_view currency) {
    ENCONTRADO = 1;
    // The raw number is kept even when the result is in words or carries a currency sign.
    VALOR = rt::num_text(v);
    if (option_upper().find("LETRAS") != std::string::npos) {
        RESULTADO = MONTOESC(v, currency);
    } else {
        RESULTADO = rt::format_number(v, picture);
    }
}

void MergeEngine::found_picture(double v, std::string_view picture) {
    ENCONTRADO = 1;
    VALOR = rt::trim(rt::format_number(v, picture));
    RESULTADO = VALOR;
}

// FORMATO_MONTO reads VALOR back, so figures and words alike are built from the whole number and
// not from the decimals of v.
void MergeEngine::found_whole_amount(double v) {
    found_picture(v, "@N_12");
    FORMATO_MONTO();
}

bool MergeEngine::add_policy_rule(const rt::Table& table, std::string& sql) {
    const std::string rule = rt::clip(PLX.REGLA.str());
    if (TRAZA != 0) trace_line(" PLX:REGLA = " + rule);
    // No rule means no narrowing: the statement stays as it came and the caller goes on.
    if (rule.empty()) return true;
    // The rule is a condition over the record's own columns, rebuilt from its parts; any
    // other text is refused, never put into the statement.
    std::string why;
    // The table supplies the columns the rule may name, and the reason for a refusal comes back in
    // why for the trace line.
    const auto condition = table_condition(table, rule, &why);
    if (!condition) {
        trace_line("Regla de la política no admitida (" + why + "): " + rule);
        rt::count_failure();
        RESULTADO.clear();
        // The statement has not been narrowed at this point, so a caller has to test the return
        // value before running it.
        return false;
    }
    sql += " AND " + *condition;
    return true;
}

// On false nothing has been changed, so a provider can go on to try its other fields.
bool MergeEngine::found_gender(bool woman) {
    if (field_is("LetraSexo")) {
        ENCONTRADO = 1;
        VALOR.clear();
        // An ending to be added to a word: "a" for a woman and nothing for a man, where a blank
        // result still counts as found.
        RESULTADO = woman ? "a" : "";
    } else if (field_is("Trato")) {
        // The value keeps the masculine title whatever the text.
        ENCONTRADO = 1;
        VALOR = "Señor";
        RESULTADO = woman ? "Señora" : "Señor";
    } else if (field_is("artd_Trato")) {
        found_text(woman ? "la" : "el");
    } else if (field_is("arti_Trato")) {
        found_text(woman ? "a" : "o");
    } else {
        return false;
    }
    return true;
}

void MergeEngine::trace_result() const {
    if (TRAZA == 0) return;
    trace_line(" empleado " + rt::clip(EMP.EMPLEADO.str()) + " Resultado " + rt::clip(RESULTADO));
}

double MergeEngine::divide(double numerator, double divisor) const {
    if (divisor == 0) {
        trace_line("O_RELACIONBSC: divisor en cero en el campo " + rt::clip(CODIGO) + "." +
                   rt::clip(CAMPO) + " del empleado " + rt::clip(EMP.EMPLEADO.str()));
        // Returning 0 keeps the field printable, and the trace line is written whatever TRAZA
        // says.
        return 0;
    }
    return numerator / divisor;
}

std::string_view document_pattern(std::size_t digits) {
    switch (digits) {
        case 7:
            return "@P#.###.###P";
        case 8:
            return "@P##.###.###P";
        case 9:
            return "@P###.###.###P";
        case 10:
            return "@P#.###.###.###P";
        case 11:
            return "@P#####-######P";
        default:
            return "@P<<<.###P";
    }
}

// Counts as found even when the document is blank. For example "0012345678" loses its zeros, has
// eight digits left and is written "12.345.678".
void MergeEngine::FORMATO_DOCTO(std::string_view document) {
    ENCONTRADO = 1;
    const std::string stored = rt::trim(document);
    // The number without leading zeros; a document with anything but digits, or longer
    // than eleven digits, has no picture of its own and is written as it is stored.
    std::string digits = stored;
    const std::size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? std::string() : digits.substr(first);
    const bool number =
        !stored.empty() && stored.find_first_not_of("0123456789") == std::string::npos;
    // The length is measured after the leading zeros are gone, so a longer stored number may still
    // fit a picture. The text written back here keeps its zeros.
    if (!number || digits.size() > 11) {
        VALOR = stored;
        RESULTADO = stored;
        return;
    }
    // A document of zeros alone was stripped to nothing; one digit is put back so that it is
    // written as a number.
    if (digits.empty()) digits = "0";
    VALOR = digits;
    RESULTADO = rt::format_pattern(digits, document_pattern(digits.size()));
    // Drops any leading blanks the picture leaves when the number has fewer digits than places.
    AJUSTAR_IZQUIERDA();
}

std::vector<std::pair<std::string_view, bool>> dispatch_table() {
    std::vector<std::pair<std::string_view, bool>> out;
    for (const EngineCode& c : CODES) out.emplace_back(c.code, c.provider != nullptr);
    return out;
}

std::string month_before(std::string_view month) {
    const std::string m = rt::clip(month);
    if (m.empty()) return {};
    // "03" gives "02", while "01" falls to 0 and wraps to "12". The year is not part of the
    // answer, so a caller crossing January has to step it back itself.
    long before = rt::to_long(m) - 1;
    if (before <= 0) before = 12;
    return rt::format_number(static_cast<double>(before), "@N02");
}

// Does not call VERIFICAR_ENCONTRADO, so the code answers with the blank RESULTADO set by run
// instead of the not-found message.
void MergeEngine::RELACION_INSC() {
    VALOR.clear();
    ENCONTRADO = 0;
}

}  // namespace documents

std::string O_RELACIONBSC(std::string_view code, std::string_view field, std::string_view option,
                          std::uint8_t trace) {
    // A new engine for each call keeps work values from passing between fields. The arguments are
    // copied into it because FORMATO_FECHA may shorten OPCION.
    documents::MergeEngine e;
    e.CODIGO = std::string(code);
    e.CAMPO = std::string(field);
    e.OPCION = std::string(option);
    e.TRAZA = trace;
    return e.run();
}

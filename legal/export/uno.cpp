// The fixed-position records of the SISTEMA UNO ledger: the company start lines of the
// export, the company header lines of each policy and one movement record per group.
#include <cmath>
#include <string>

#include "legal/export/expmcn.h"
#include "legal/export/files.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

// Builds the fixed-position text lines of the SISTEMA UNO ledger and hands them to the export's
// open file. INICIO_UNO and ENCABEZADO_CIA write the company lines, and CONFORMA_UNO turns the
// current group into one movement record. The small helpers pad numbers, amounts and blanks to set
// widths, because a field of another width shifts everything to its right. The methods share the
// run's state: consecutivo numbers lines, OBSERVACION grows with each company header, COMP_CHEQUE
// picks the file and layout, and a set failed flag makes the line methods return at once.
std::string uno_up(std::string_view v) {
    return rt::upper(rt::clip(v));
}

// A whole number with leading zeros in `digits` places (pictures "N03" ... "N015").
std::string uno_digits(long long n, std::size_t digits) {
    // The sign is dropped and a short number is filled on the left, so -42 in 7 places gives
    // 0000042. A number with more digits than places is not cut and pushes the following fields to
    // the right.
    std::string s = std::to_string(n < 0 ? -n : n);
    if (s.size() < digits) s.insert(0, digits - s.size(), '0');
    return s;
}

// An amount as the ledger reads it: the absolute value to the nearest whole unit.
std::string uno_amount(double v) {
    // 1234.6 becomes 1235 and then 000000000001235. No decimals survive, so the callers append a
    // fixed .0000.
    return uno_digits(rt::to_whole(rt::round_to(std::fabs(v), 1)), 15);
}

// "+", fifteen digits and ".0000".
std::string uno_signed(double v) {
    // The plus is fixed even for a negative value, since uno_amount keeps no sign; the column an
    // amount stands in tells debit from credit.
    return "+" + uno_amount(v) + ".0000";
}

std::string uno_blanks(std::size_t n) {
    return std::string(n, ' ');
}

// Runs of zero amounts, named by their length: one amount takes 20 characters and a plus joins it
// to the next, so two take 41. The run of 42 ends in a plus because a real amount follows it, and
// the run of 105 brings its own leading plus.
const char* const kUnoZeros41 = "000000000000000.0000+000000000000000.0000";
const char* const kUnoZeros42 = "000000000000000.0000+000000000000000.0000+";
const char* const kUnoZeros62 = "000000000000000.0000+000000000000000.0000+000000000000000.0000";
const char* const kUnoZeros105 =
    "+000000000000000.0000+000000000000000.0000+000000000000000.0000+000000000000000.0000+"
    "000000000000000.0000";

}  // namespace

std::string ExportRun::uno_company() const {
    return uno_digits(rt::to_whole(rt::to_number(S("Tosk:Compania"))), 3);
}

std::string ExportRun::uno_period_date() const {
    return uno_digits(rt::year_of(period_end), 4) + uno_digits(rt::month_of(period_end), 2) +
           uno_digits(rt::day_of(period_end), 2);
}

std::string ExportRun::uno_consecutive() const {
    return uno_digits(rt::to_whole(rt::to_number(consecutivo)), 7);
}

void ExportRun::uno_grow_observation() {
    // The setting is loaded on the first call only; each call, the first included, then adds the
    // eight-digit period date. Once the text holds 255 characters, further dates are cut off.
    if (!observation_started) {
        OBSERVACION = rt::fit_at_most(S("Tosk:Observacion"), 255);
        observation_started = true;
    }
    OBSERVACION = rt::fit_at_most(rt::clip(OBSERVACION) + uno_period_date(), 255);
}

bool ExportRun::uno_cheque_voucher() const {
    const std::string cheque = uno_up(COMP_CHEQUE);
    return cheque == "S" || cheque == "T";
}

bool ExportRun::uno_file_open() const {
    // The slot must be chosen as in INICIO_UNO, or one file would be checked and the other
    // written.
    return files->is_open(uno_cheque_voucher() ? ExportFiles::ARC1 : ExportFiles::ARC);
}

void ExportRun::INICIO_UNO() {
    if (uno_up(CONTESPUNO) != "S" || failed || !uno_file_open()) return;
    const std::string company = uno_company();
    const ExportFiles::Slot slot = uno_cheque_voucher() ? ExportFiles::ARC1 : ExportFiles::ARC;
    auto put = [&](const std::string& line, const char* what) {
        if (files->add(slot, line)) return true;
        file_failed(std::string(what) + company + " ERROR " + files->why());
        return false;
    };
    if (!put(uno_consecutive() + "0000" + "00" + "01" + company,
             " ERROR CREANDO LINEA INICIO DE LA COMPANIA ")) {
        return;
    }
    // The first line must be written before the number moves, so that the second line carries the
    // next one. A failed write returns earlier and leaves the number where it was.
    advance_consecutive();
    uno_grow_observation();
    const std::string date = uno_period_date();
    std::string line = uno_consecutive() + "0350" + "00" + "01" + company + "0" + "001" +
                       rt::fit_fixed(S("Tosk:Dcto+C"), 3) + date + date + uno_blanks(15) + "00030" +
                       "0" + "0" + rt::fit_fixed(OBSERVACION, 255);
    // Either ending is one character, so the line is equally long in both files.
    line += slot == ExportFiles::ARC ? "\r" : " ";
    if (!put(line, " ERROR CREANDO LINEA INICIO ENCABEZADO 2 DE LA COMPANIA ")) return;
    advance_consecutive();
}

void ExportRun::ENCABEZADO_CIA() {
    // A native or per-structure run has no single file for them.
    if (uno_up(S("Tosk:MnejaEncab")) != "S" || failed || !uno_file_open()) return;
    const std::string company = uno_company();
    // Unlike INICIO_UNO, the line numbers here are literals: 0000001 opens this line and 0000002
    // the next, whatever consecutivo holds.
    if (!add_line("000000100000001" + company)) return;
    uno_grow_observation();
    add_line("000000203500001" + company + "1" + "001" + rt::fit_fixed(S("Tosk:Dcto+C"), 3) +
             "00002021" + uno_period_date() + uno_blanks(15) + "00030" + "1" + "0" +
             rt::fit_fixed(OBSERVACION, 254) + "\r");
}

void ExportRun::CONFORMA_UNO() {
    if (failed || !uno_file_open()) return;
    const std::string cheque = uno_up(COMP_CHEQUE);
    const std::string account = rt::clip(rgt("COD_CONTABLE"));
    // This matches 25 at any place in the account, and only the two cheque layouts below use it.
    const bool account25 = uno_up(account).find("25") != std::string::npos;
    const bool debit = rt::clip(rgt("TIPO")) == "DB";
    // Debit column, then credit column, with zero in the one that does not apply; any TIPO other
    // than DB counts as credit. The closing plus is the sign of the zero run that each layout puts
    // next.
    const std::string amounts =
        uno_signed(debit ? W_VALOR : 0) + uno_signed(debit ? 0 : W_VALOR) + "+";
    const std::string voucher = rt::fit_fixed(rt::first_chars(rt::clip(rgt("COMPROBANTE")), 3), 3);
    const std::string date = uno_period_date();
    const std::string description = rt::clip(TOSK::MOD.DESC_EXP.str());
    const std::string head = uno_consecutive() + "0351";
    // Company, voucher, date and account: positions 16 to 52 of every layout.
    const std::string middle = uno_company() + "001" + voucher + date + rt::fit_fixed(account, 20);
    std::string record;
    if (cheque != "S" && cheque != "T") {
        const std::string nit = rt::fit_fixed(rt::clip(rgt("NIT")), 15);
        if (rt::clip(rgt("IND_APLICA")) != "2") {
            // The run of 42 plus the 20 characters of BASE fill the same 62 positions that
            // kUnoZeros62 takes in the cheque layouts.
            record = head + "0001" + middle + nit + "00101" +
                     rt::fit_fixed(rt::clip(rgt("CCOSTO")), 25) + amounts + kUnoZeros42 +
                     uno_amount(rt::to_number(rgt("BASE"))) + ".0000" + uno_blanks(2) + "00000000" +
                     rt::fit_fixed(description, 150) + "N" + uno_blanks(104) + "\r";
        } else {
            record = head + "0201" + middle + nit + "00101" + uno_blanks(15) + amounts +
                     kUnoZeros41 + uno_blanks(255) + "101" + voucher + " " + date + "0001203" +
                     uno_blanks(6) + date + date + kUnoZeros105 + rt::fit_fixed(description, 150) +
                     uno_blanks(105) + "\r";
        }
    } else {
        // In both cheque layouts an account with 25 gets the fixed 5000 here and loses the 1203,
        // the document type and the document number, which turn into blanks or zeros of equal
        // width.
        const std::string nit = rt::fit_fixed(account25 ? "5000" : "", 15);
        const std::string start = head + "0002" + middle + nit + "00101";
        const std::string description20 = rt::fit_fixed(rt::first_chars(description, 20), 20);
        if (cheque == "T") {
            record = start + uno_blanks(15) + (account25 ? uno_blanks(4) : "1203") + uno_blanks(6) +
                     amounts + kUnoZeros62 + (account25 ? "  " : "ND") +
                     (account25 ? "00000000" : "00000001") + description20 + uno_blanks(224);
        } else {
            const std::string third =
                account25 ? std::string(15, '0') : rt::fit_fixed(rt::clip(rgt("IDTERCERO")), 15);
            const std::string number =
                account25 ? "00000000"
                          : uno_digits(rt::to_whole(rt::to_number(rgt("N_CHEQUE"))), 8);
            record = start + uno_blanks(33) + (account25 ? uno_blanks(4) : "1203") + uno_blanks(6) +
                     amounts + kUnoZeros62 + (account25 ? "  " : "CH") + number + third +
                     uno_blanks(239);
        }
    }
    add_line(record);
}

}  // namespace DEMLA

// The authorisation of the cheque and transfer payments of a payroll period: the entry
// window, the loader of the payment rows into the authorisation queue (TOSK::MOD.QATZ), the
// authorisation and not-paid windows that write the rows' state, and the report of the
// authorised and not-authorised payments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"

namespace TOSK {

// The transfer file's identifier on its rows: the clipped number, then the month and the
// day of its date in two digits each ("1" of 15 March: "10315").
std::string transfer_file_id(std::string_view number, rt::Date date);

// What the last run of the loader and its window did, for the host to show.
struct AuthorisedRow {
    std::int32_t id = 0;
    std::string employee, name, before, after;
    double value = 0;
};
struct AuthorisationRun {
    int result = 0;         // the loader's: 0 a window or the report ran, 1 stopped
    std::string table;      // "CHQ" or "CHQT"
    std::string statement;  // what was read
    std::vector<AuthorisedRow> rows;
    long posted_left_out = 0;  // rows in state "9" not loaded for authorisation
    long written = 0;          // rows whose state the window wrote
    long failed = 0;           // writes refused (the window's run then rolled back)
    bool written_run = false;  // the window's button ran
    bool rolled_back = false;
    bool refused_busy = false;  // another authorisation window of the process was open
    std::string refusal;        // another run held the period's payments: who (nothing read)
};
const AuthorisationRun& last_authorisation();
// The same record, as the loader and the windows write it.
AuthorisationRun& authorisation_record();

// What an authorisation (or a marking not to pay) did, as its command prints it after its
// heading: each payment loaded with its state before and after, the total, the payments left
// out as posted, and the states written.
std::vector<std::string> authorisation_lines(const AuthorisationRun& run);
// Its heading: "Autorización de transferencias del periodo 01/01 2026-12-1" (or "Marcas de no
// pago de ..."), with `file` (", archivo de transferencias 7 del 2026-12-15") after it.
std::string authorisation_heading(bool not_paid, bool transfers, const std::string& file);
// The same as the window ends: the heading, the lines above, "Nada que hacer" when the period
// had no payment to authorise, why it did not run; and the failures counted.
std::vector<std::string> authorisation_summary(const AuthorisationRun& run, bool not_paid,
                                               bool transfers, const std::string& file,
                                               long failures);

// "Autoriza / No Autoriza Pagos": mode blank (authorise) or "NP" (mark not to pay).
void AUTORIZACIONES(std::string_view mode);
// "Autorizaciones": the loaded rows and "Autorizar".
void WINAUTORIZA(std::string_view mode, std::string_view type, std::uint8_t only_file,
                 rt::Date file_date, std::string_view file_number);
// "No Pagos/No Autorizar": the authorised rows with their marks and "Procesar".
void WINNOPAGOS(std::string_view mode, std::string_view type);
// "Informe de Autorizados /Autorizados No pagados".
void WINRPTAUTORIZA();
// The report of the loaded queue.
void RPTAUTORIZA();

// The text of the report's pages as the last report printed them, and whether it opened.
struct AuthorisationReport {
    bool opened = false;
    std::vector<std::string> pages;
    std::vector<std::string> page_files;
    long lines = 0;
    double total = 0;
};
const AuthorisationReport& last_authorisation_report();

}  // namespace TOSK

namespace O_TOSK {
// Loads the payment rows of the period (or of one transfer file) into the authorisation
// queue after the classification and runs the window of the mode, or the report when the
// report flag is set; 0 when one ran, 1 when the run stopped.
std::int32_t GRABACOLAATZ(std::string_view mode, std::string_view type,
                          std::string_view report_flag, std::uint8_t only_file, rt::Date file_date,
                          std::string_view file_number);
}  // namespace O_TOSK

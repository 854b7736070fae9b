// The utility library's operations the windows rely on: procedure rights (O_VERIFI), the
// security of controls (LEERSPR, LEERSCC), the help document (O_TRAERTF), the security
// editor (WEP045), mail (O_ENVIARMAIL), the calendar and destination dialogs (O_CALENDAR,
// O_GETDEV); and the frame every window of the libraries runs at Init. Rights live in DPU,
// control security in SCT and each user's group in GUS. What would open a document, an
// editor or a mail is recorded (weplo_requests), for the tests and the host to show.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/replacement_file.h"
#include "runtime/text.h"

namespace rt {
class Window;
class BrowseWindow;
}  // namespace rt

// True when the user may run the procedure key (upper-cased) in the application; the
// row's four flags land in WEP.A_ADI, A_MOD, A_BOR and A_VERONLY (all 0 when refused). A
// failed read refuses, with the error state set and a trace line.
bool O_VERIFI(std::string_view user, std::string_view application, std::string_view key);
// Whether the user holds the right as O_VERIFI finds it, leaving the context's flags (WEP)
// as they are: for a thread that works beside the windows' runs (the desk's pages).
bool right_given(std::string_view user, std::string_view application, std::string_view key);
// The procedure key (upper-cased) the calling thread's last O_VERIFI refused; empty when
// that check granted.
std::string last_refused_right();
// "1" when the procedure has secured controls in the application, "0" when not; blank
// with the error state set when the read failed.
std::string LEERSPR(std::string_view application, std::string_view key);
// The two characters of a control's security for the group (blank: none); blank with the
// error state set when the read failed.
std::string LEERSCC(std::string_view application, std::string_view key, std::string_view control,
                    std::string_view group);
// Opens the help document (recorded).
void O_TRAERTF(std::string_view document);
// Opens the security editor for the procedure and its securable controls (recorded).
void WEP045(std::string_view application, std::string_view key,
            const std::vector<std::string>& controls);
// Sends a mail with a file (recorded).
void O_ENVIARMAIL(std::string_view to, std::string_view subject, std::string_view file);
// The date the person picks in the calendar, starting at `initial`; `initial` when the
// dialog is cancelled.
rt::Date O_CALENDAR(rt::Date initial);
// The destination the person picks for a report ("Pantalla", "Impresora", "Archivo",
// "Disco", "MetaFile", "Email"), left in WEP.DESTINO and returned; when the dialog is
// cancelled WEP.PROCESO is blanked (the report then opens nothing) and the answer is blank.
std::string O_GETDEV();
// Writes the page number and the page count over the text "Pagina xxxxx de xxxxx" of one
// generated page.
void CONTEOPAGINAS(std::string_view page_file, std::int32_t pages, std::int32_t page,
                   rt::ReplacementFile::Kind kind = rt::ReplacementFile::Kind::Kept);

// The value of a system parameter (at most 254 characters, clipped); the row is created
// with the key, description, type ("Alfanumerica" or "Numerica") and default when it is
// missing. A failed read or write gives the default, with the error state set and a trace
// line, counted as a failure.
std::string LEERSSV(std::string_view key, std::string_view description, std::string_view type,
                    std::string_view def);

// What the operations above were asked, one line each ("O_TRAERTF Beno2_Aut506").
std::vector<std::string> weplo_requests();
void clear_weplo_requests();

// The user's group (GUS) into WEP.GRUPO; blank when the user has none.
void load_user_group(std::string_view user);

// The user signed in to a run: the session's user and his group, and the user and company
// (the sign-on's, GLO.CIAUSR) that every run's trace header and every report's heading name.
void set_signed_in_user(std::string_view user);

// Grants (or, with `grant` false, revokes) a user's right to a procedure key; the flags are
// those of a grant. False with the error state set when the write failed.
bool grant_right(std::string_view user, std::string_view application, std::string_view key,
                 bool add, bool change, bool remove, bool view_only);
bool revoke_right(std::string_view user, std::string_view application, std::string_view key);

namespace WEPLO {

// The list export's queues: the columns (number from 1, heading, width, picture), the rows
// (up to 140 texts of at most 255 characters each) and the parameters (one text a row:
// the columns to export "1,2,3,", a separator, the language, three settings, the formats
// offered "HTML|EXCEL|WORD|ASCII|XML|PRT|", and "REPORT" from a report).
struct ExportColumn {
    std::int16_t ID = 0;
    rt::String<100> NOMBRE;
    std::int16_t LONGITUD = 0;
    rt::String<50> PICT;
};
struct ExportRow {
    std::vector<std::string> C;  // C[0] is the row's first column
};
struct ExportParameter {
    rt::CString<301> FIELDPAR;
};

// A format of the export as the office names it: "Hoja de cálculo" for EXCEL (a workbook),
// "Documento" for WORD (an HTML table), the others by their own names; either the office's
// word (any case, with or without its accent) or the kept name gives the kept name, in capitals.
std::string export_format(std::string_view word);
// The office's word for a kept format ("EXCEL" → "Hoja de cálculo"); any other as given.
std::string export_format_word(std::string_view format);

// The export window: the person picks one of the formats offered (and may name another
// file); the listed columns of every row are written to the proposed file with the
// format's extension: ASCII as tab-separated text, EXCEL as a workbook (.xlsx: one sheet
// named by the title, the headings, a row per row; a number picture's column as numbers
// with its decimals and thousands separator, a date picture's as dates in its order, the
// rest as text; the columns' widths), HTML and WORD as an HTML table, XML as a document of
// rows; PRT sends the rows to the printer. Nothing is written when the window is
// cancelled; a file that cannot be written is told. The window is captioned `caption`, or
// the title when it is empty (the title stays the sheet's name).
void WINEXPEXCEL(rt::Queue<ExportColumn>& columns, rt::Queue<ExportRow>& rows,
                 rt::Queue<ExportParameter>& parameters, std::int16_t with_totals,
                 std::string_view title, std::uint8_t flag = 0, std::uint8_t from_report = 0,
                 std::string_view file = {}, std::string_view caption = {});
// The rows of an export handed out one at a time: the source calls `each` for every row in
// turn, and each is written as it comes (a month of any size takes the memory of a row but
// for XML, whose document is built whole).
using ExportRows = std::function<void(const std::function<void(const ExportRow&)>& each)>;
void WINEXPEXCEL(rt::Queue<ExportColumn>& columns, const ExportRows& rows,
                 rt::Queue<ExportParameter>& parameters, std::int16_t with_totals,
                 std::string_view title, std::uint8_t flag = 0, std::uint8_t from_report = 0,
                 std::string_view file = {}, std::string_view caption = {});

}  // namespace WEPLO

namespace weplo {

// One column of a list export: its heading, picture and width on the screen.
struct ExportHeading {
    std::string heading, picture;
    int width = 0;
};
// A window's list export: its rows (each a text per column) copied into the row queue,
// the columns described, the parameters filled, and the export window given the title and
// the file named after the procedure key in the current folder, which is restored after.
void export_list(std::string_view procedure_key, std::string_view title,
                 const std::vector<ExportHeading>& headings,
                 const std::vector<std::vector<std::string>>& rows, std::int16_t with_totals,
                 bool from_report = false);
// The same with the rows handed out one at a time (each a text per heading): `rows` calls
// `each` for every row in turn, and each is written as it comes.
using ListRows =
    std::function<void(const std::function<void(const std::vector<std::string>& cells)>& each)>;
void export_rows(std::string_view procedure_key, std::string_view title,
                 const std::vector<ExportHeading>& headings, const ListRows& rows,
                 std::int16_t with_totals, bool from_report = false);
// A browse's export: the whole view (not only the page shown), the list's columns; the
// browse shows its page again after.
void export_browse(rt::BrowseWindow& browse, std::string_view title,
                   const std::vector<ExportHeading>& headings, std::int16_t with_totals);

// The frame of a window at Init: the procedure key becomes WEP.PROCESO; without the right
// (or when it cannot be read) the window does not open; the right's flags give the rights
// sum; the secured controls are hidden or disabled for the user's group; Alt+F11 opens the
// key's help document and Alt+F12 asks whether to define the procedure's security.
struct Frame {
    std::string module;   // "QIRNA", "TOSK" ...
    std::string key;      // "Beno2:Aut506"
    int rights_sum = 0;   // WEP.A_ADI + A_MOD + A_BOR + A_VERONLY
    bool change = false;  // the window runs a change request
    // Opens the frame on the window; false: the window must not open.
    bool open(rt::Window& w, std::string_view module_name, std::string_view procedure_key,
              const std::vector<std::string>& secured_controls, bool change_request = false);
};

}  // namespace weplo

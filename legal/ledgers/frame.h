// What the exporters of the outside ledgers share: the progress the export window shows and
// its run-down after a failure, the connection texts kept in the two INI files, the driver
// options, a connection text as a trace line shows it, the rows of a table (for what a run
// reports), and the result text "message|state".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "legal/ledgers/balance.h"

namespace rt {
class OutsideTable;
}

namespace ledgers {

// The progress text and value (GLO:TREG) the export window shows beside each other; each
// refresh of the window is counted where a counter is given.
class Progress {
  public:
    explicit Progress(long* refreshes = nullptr) : refreshes_(refreshes) {}
    // The text, and the value when one is given (0 and above), then a refresh.
    void show(const std::string& text, long value = -1);
    void refresh();
    // The error exit's run-down: the text "Cancelando Transacción...", the value counted
    // back to zero a thousandth at a time with a refresh at each step, then the text
    // "Proceso Terminado con Errores!!" at 0.
    void run_down();

  private:
    long* refreshes_;
};

// Where an outside ledger keeps its connection texts: keys of its section of WEP.INI, and
// the keys that stand in for them in the company's section of WEPEMPR.INI.
struct ConnectionKeys {
    std::string section;                    // "GREATPLAINS", "AX", "PSL"
    std::vector<std::string> keys;          // WEP.INI's, the company database's first
    std::vector<std::string> company_keys;  // WEPEMPR.INI's, as many and in the same order
};
// The texts, in the order of the keys: WEP.INI's, the first of them under the payroll split
// "S" the key "CIA" + payroll type + class instead; when any is empty, every one the
// company section's of WEPEMPR.INI. None (an empty list) when any is still empty.
std::vector<std::string> connection_texts(const ConnectionKeys& keys, bool split_by_payroll);
// The company whose section WEPEMPR.INI keys: GLO:COMPANIA, else the user's company.
std::string ini_company();

// The payroll split switch: the first character of "Tosk:VsvPorNom" (made with "N"), an "S"
// of any case replaced by the window's check box GLO:VSVPORNOM.
std::string split_switch();
// The trace switch of the key (made blank, "Visualizar Demla:ExpMCN"): its number.
long trace_switch(const std::string& key);

// The driver options: OPCIONES of the section of WEP.INI, "/TRUSTEDCONNECTION = TRUE " when
// the key is missing; written back with the value read when asked (a missing key is made).
std::string driver_options(const std::string& section, bool write_back);

// A connection text as a trace line or a printed line shows it: clipped, its password
// masked.
std::string shown_connection(std::string_view text);

// The rows an outside table holds, counted on its own connection; -1 when they cannot be.
long table_rows(rt::OutsideTable& table);

// The conditions that keep a statement to the export's own native batch: its lines by the
// batch identification the driver stamps on them (" AND MCH.PROGRAMA = ..."), its headers
// by the batch description (" AND MCP.DETALLE = ...").
std::string native_batch_lines();
std::string native_batch_vouchers();

// The grouped balance statement of the export's native batch: the sum of each voucher code
// and side of the month's payroll vouchers that carry debits and credits; `mch` and `mcp` are
// the two tables as the exporter names them, with its lock hint. The rows it leaves in WDUM,
// read to the end.
std::string balance_statement(const std::string& mch, const std::string& mcp);
std::vector<BalanceRow> balance_rows();

// The result text of an exporter, message and state joined by a vertical bar; and back:
// split at the first bar (no bar: the whole text is the message and the state "Revise"),
// read up to 255 characters, both clipped.
std::string result_text(const std::string& message, const std::string& state);
void split_result(std::string_view text, std::string& message, std::string& state);

}  // namespace ledgers

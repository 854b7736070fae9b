// The posting of one financial document as one accounting voucher, in one unit: period,
// totals, the voucher type, the earlier voucher taken back, the header, the lines prepared,
// merged and written with their balances, the number, the header's totals and the marks on
// the document. Each posting gives its document and the texts and switches where it differs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/posting/vouchers/conventions.h"
#include "common/posting/vouchers/records.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/table.h"

namespace posting {

// One line of the source document, as the frame posts it.
struct SourceLine {
    std::string account, side, third_party, withholding;
    double amount = 0, base = 0, rate = 0;
    std::int16_t instalment = 0;
    std::string detail;                     // when not blank, the line's description
    std::optional<std::string> reference2;  // when given, instead of the document's
    std::optional<std::string> reference1;  // likewise
    std::optional<std::string> loan;        // N_PRESTAMO, instead of the year and month
    std::optional<std::string> table_key;   // CNSTABLA and AUXILIAR, instead of the key
    std::array<std::string, 3> agreement;   // MNJ_CONVENIO, CONVENIO, CPTCONVENIO
    std::string supply_batch;               // LOTE_SUMINISTRO
    bool merge = true;                      // false: the line stands alone
    // UBICACION, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION, SUCURSAL, PROYECTO,
    // NIVEL, DIVISION, SUBDIVISION.
    std::array<std::string, 13> structure;
};

// The document being posted, as the procedure read it from its buffer.
struct SourceDocument {
    std::string key;  // also the voucher key
    std::string company, document_class, number, third_party;
    rt::Date date{};
    std::string earlier_type, earlier_number;  // of an earlier posting
    std::string reference1, reference2;
};

// Where a posting differs in the frame.
struct FrameSettings {
    std::string word;               // in the messages: "NOTA"
    std::string totals;             // SUM(VALOR), DB_CR of the lines, by side
    std::string unbalanced;         // "DOCUMENTO DESCUADRADO PARA COMPROMISO "
    std::string zero;               // both totals 0, when it differs from `unbalanced`
    bool totals_by_line = false;    // the document, its debits and its credits on three lines
    std::string lines;              // the lines in posting order
    std::string lote, detalle;      // of the header
    std::string programa, tabla;    // of every line
    bool merge = true;              // lines of one key merge into one voucher line
    bool causation_period = false;  // the lines carry the working period as ANO_CAUS/MES_CAUS
    bool keep_writing = false;      // a refused line does not stop the writing of the others
    // The posting parameters' voucher type of the document's class (run mode "N"); false
    // when the class has no parameters.
    std::function<bool(std::string& type)> parameters_type;
    std::string parameters_payable, parameters_receivable;  // not found, by class
    rt::Table* line_table = nullptr;
    std::function<SourceLine()> line_from_row;  // the current row of line_table
    std::function<bool()> keep_row;             // when given, false leaves the row out
    // When given, each kept line before it is placed (its IPF row in the buffer, or
    // cleared): it may change the line; false stops the posting (it reported why).
    std::function<bool(SourceLine& line)> place_line;
    std::function<void()> header_fields;  // when given, fills more of MCP's buffer
    // The marks on the document after its voucher is complete; false when refused (the
    // procedure reported it).
    std::function<bool(const std::string& type, const std::string& number, const std::string& year,
                       const std::string& month)>
        mark;
};

struct PostingFrame {
    FrameSettings settings;
    SourceDocument doc;
    std::string run_mode;  // DTO:TIPO

    PostingConventions conventions;
    std::string type, number, year, month;  // the working voucher
    double debit = 0, credit = 0;
    long read = 0;
    std::vector<MchRecord> written;

    // The whole posting in one unit; 0 when committed, 1 when undone (trace lines say why).
    std::uint8_t run();

    bool period();
    bool totals();
    bool parameters();
    bool earlier_posting();
    bool header();
    bool source_lines();
    void prepare(const SourceLine& line, const std::string& description);
    bool write_lines();
    bool numbering();
    // The number and totals into the header and the number into the lines, with
    // `reference1` in both when given.
    bool header_totals(const std::optional<std::string>& reference1 = std::nullopt);

  private:
    bool fail(const std::string& text) {
        conventions.fail(text);
        return false;
    }
    void sql_failed(const std::string& statement);
};

// Marks the invoice `key` posted to the voucher type and number in the period, and its items
// on the voucher of its key; false when refused (reported through `conventions`).
bool mark_invoice(const std::string& key, const std::string& invoice_number,
                  const std::string& type, const std::string& number, const std::string& year,
                  const std::string& month, PostingConventions& conventions);

}  // namespace posting

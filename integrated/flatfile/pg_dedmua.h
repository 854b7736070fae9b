// The payments and deductions of a written PILA file (TOSK4::PG_DEDMUA for the health
// totals lines "04", TOSK4::PG_DEDMUARP for the risk totals lines "05"): one window whose
// list holds the file's totals lines of its type, edited in memory and written back into
// the matching lines of the file in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/weplo.h"
#include "runtime/queue.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace TOSK4 {

// One totals line of the file as the list holds it. The risk window keeps its incapacity
// value in TOTALIGE and its balance authorisation in AUTORIZACIONSFE; it has no maternity
// licences and no UPC balance, and the health window has no payments to other subsystems.
struct PaymentsEntry {
    std::int32_t LINEA = 0;  // the line's sequence, characters 3-7
    rt::String<20> COD;      // the administrator's code, characters 8-13
    rt::String<30> RAZON_SOCIAL;
    rt::String<15> AUTORIZACION;
    std::int32_t TOTALIGE = 0;
    rt::String<15> AUTORIZACIONLMA;
    std::int32_t TOTALLMA = 0;
    rt::String<10> AUTORIZACIONSFE;
    std::int32_t SALDOCOT = 0;
    std::int32_t SALDOUPC = 0;
    std::int32_t VALOR_OTROS_SUB = 0;
};

// A line the last rewrite wrote: its place in the file (1 the first line) and its text.
struct PaymentsLineWritten {
    long place = 0;
    std::string text;
};

struct PgDedmua : rt::Window {
    // The health window; with `risk` the risk window.
    explicit PgDedmua(bool risk);

    const bool RISK;
    rt::Queue<PaymentsEntry> QARC;
    // The edit fields.
    rt::String<15> AUTORIZACION, AUTORIZACIONLMA;
    rt::String<10> AUTORIZACIONSFE;
    std::int32_t TOTALIGE = 0, TOTALLMA = 0, SALDOCOT = 0, SALDOUPC = 0, VLR_OTROS_S = 0;
    std::string FILE;       // GLO:ARHC when the window opened
    std::string FILE_NAME;  // the file's own name, as the window shows it

    bool LOADED = false;  // the list was read from the file
    // What the last "Actualizar Medio Magnético" did: whether it opened the file, the lines
    // it wrote and the lines it could not write.
    bool REWRITE_OPENED = false;
    std::vector<PaymentsLineWritten> WRITTEN;
    long WRITE_FAILURES = 0;

    weplo::Frame frame;
    bool Init() override;
    void TakeAccepted(rt::Control& c) override;

    // The line type of the window (4 or 5) and the width of its record (230 or 155).
    int type() const { return RISK ? 5 : 4; }
    std::size_t width() const { return RISK ? 155 : 230; }
    // The file's totals lines of the window's type into the list.
    void CARGAR_LISTA();
    // The highlighted row into the edit fields; the edit fields into the highlighted row.
    void FILA_A_CAMPOS();
    void GUARDAR();
    // The rows into the file's matching lines.
    void ACTUALIZAR();
    // The line rebuilt with the row's values, every other character kept.
    std::string rebuilt(const std::string& line, const PaymentsEntry& row) const;
};

}  // namespace TOSK4
